#!/bin/sh
# Services started side by side (as the simulator tests are) ask for the certificates at the same time
# in a tree that has none yet: one set must come out, made once, so that every service presents what
# every client trusts.
#   certs_made_once.sh REPO
set -eu
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=""
for i in 1 2 3 4 5 6; do
  "$repo/tools/setup.d/certs" "$work/certs" >"$work/made.$i" &
  pids="$pids $!"
done
for pid in $pids; do
  wait "$pid"
done
made=$(cat "$work"/made.* | grep -c "certs: created" || true)
if [ "$made" -ne 1 ]; then
  echo "certificates made $made times by six side-by-side starts"
  exit 1
fi
openssl verify -CAfile "$work/certs/ca.pem" "$work/certs/server.pem"
