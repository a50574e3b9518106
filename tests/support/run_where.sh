#!/bin/sh
# ./run's choice of data folders: the app's, and the service's beside it, as `./run --where` says.
# usage: run_where.sh REPOSITORY
run="$1/run"
failed=0
check() {
  expected="$1"
  shift
  got="$(env "$@" 2>&1 | paste -sd '|')"
  if [ "$got" != "$expected" ]; then
    echo "for: $*"
    echo "  want: $expected"
    echo "  got:  $got"
    failed=1
  fi
}
check "app data: /home/u/.local/share/tolvar|service data: /home/u/.local/share/tolvar-server" \
  -u XDG_DATA_HOME -u TOLVAR_SERVER_DATA HOME=/home/u "$run" --where
check "app data: /x/tolvar|service data: /x/tolvar-server" \
  -u TOLVAR_SERVER_DATA XDG_DATA_HOME=/x HOME=/home/u "$run" --where
check "app data: /home/u/.local/share/tolvar|service data: /home/u/.local/share/tolvar-server" \
  -u TOLVAR_SERVER_DATA XDG_DATA_HOME=relative HOME=/home/u "$run" --where
check "app data: /tmp/mine|service data: /tmp/mine-server" \
  -u TOLVAR_SERVER_DATA HOME=/home/u "$run" --size 720x1280 --data /tmp/mine/ --where
check "app data: /tmp/mine|service data: /srv/tolvar" \
  TOLVAR_SERVER_DATA=/srv/tolvar HOME=/home/u "$run" --where --data /tmp/mine
exit "$failed"
