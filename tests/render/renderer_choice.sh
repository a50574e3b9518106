#!/bin/sh
# usage: renderer_choice.sh TOLVAR DATA_DIR
# The --renderer flag, else the renderer setting (given here through TOLVAR_RENDERER), picks what
# draws; the start line names it exactly once; an unknown renderer is refused as a usage error.
app="$1"
data="$2"
run() { "$app" --headless --seconds 0.1 --data "$data" "$@" 2>&1; }
fail() { echo "renderer_choice: $*" >&2; exit 1; }

[ "$(TOLVAR_RENDERER=gl run | grep -c 'renderer gl$')" = 1 ] || fail "the setting gl is not printed once"
[ "$(TOLVAR_RENDERER=gl run --renderer cpu | grep -c 'renderer cpu$')" = 1 ] || fail "the flag does not win"
[ "$(run | grep -c 'renderer cpu$')" = 1 ] || fail "headless is not the CPU compositor by default"
out=$(run --renderer vulkan)
code=$?
[ "$code" = 2 ] || fail "an unknown renderer exits $code, not 2"
echo "$out" | grep -q "renderer wants gl, cpu or auto, not 'vulkan'" || fail "an unknown renderer is not named"
exit 0
