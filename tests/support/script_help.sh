#!/bin/sh
# A command of the tree asked for help prints its usage and ends well; given a flag it does not
# know (unless PASSES_FLAGS_ON, when other flags go to the program it runs), it names the flag and
# fails; neither touches a file of the tree.
# usage: script_help.sh REPOSITORY SCRIPT [PASSES_FLAGS_ON]
root="$1"
script="$2"
passes_flags_on="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "$script: $*"
  failed=1
}
touched_since() {
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 find 2>/dev/null -newer "$1")
}

touch "$work/stamp"
sleep 0.01
"$root/$script" --help >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "--help ends with $status"
grep -qi '^usage' "$work/out" || fail "--help prints no usage line: $(head -c 200 "$work/out")"
[ -s "$work/err" ] && fail "--help writes to standard error: $(head -c 200 "$work/err")"

if [ -z "$passes_flags_on" ]; then
  "$root/$script" --bogus >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -ne 0 ] || fail "--bogus ends well"
  grep -q -- '--bogus' "$work/err" || fail "--bogus is not named on standard error: $(head -c 200 "$work/err")"
fi

changed="$(touched_since "$work/stamp")"
[ -z "$changed" ] || fail "changed files of the tree: $changed"
exit "$failed"
