#!/bin/sh
# check_refusal.sh GRID_TRACE [ARGS...]
# grid-trace must refuse ARGS: exit code 2, its usage on stderr, nothing on
# stdout.
trace=$1
shift
err=$(mktemp) || exit 1
out=$(mktemp) || exit 1
trap 'rm -f "$err" "$out"' EXIT
"$trace" "$@" >"$out" 2>"$err"
rc=$?
status=0
if [ "$rc" -ne 2 ]; then
  echo "grid-trace $* exited with $rc, not 2" >&2
  status=1
fi
if ! grep -q '^usage: grid-trace' "$err"; then
  echo "grid-trace $* printed no usage on stderr:" >&2
  cat "$err" >&2
  status=1
fi
if [ -s "$out" ]; then
  echo "grid-trace $* printed on stdout:" >&2
  head -n 5 "$out" >&2
  status=1
fi
exit $status
