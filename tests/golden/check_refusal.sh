#!/bin/sh
# check_refusal.sh TOOL [ARGS...]
# The command-line tool TOOL (grid-trace, sun-ephemeris) must refuse ARGS:
# exit code 2, its usage on stderr, nothing on stdout.
tool=$1
name=$(basename "$tool")
shift
err=$(mktemp) || exit 1
out=$(mktemp) || exit 1
trap 'rm -f "$err" "$out"' EXIT
"$tool" "$@" >"$out" 2>"$err"
rc=$?
status=0
if [ "$rc" -ne 2 ]; then
  echo "$name $* exited with $rc, not 2" >&2
  status=1
fi
if ! grep -q "^Usage: $name" "$err"; then
  echo "$name $* printed no usage on stderr:" >&2
  cat "$err" >&2
  status=1
fi
if [ -s "$out" ]; then
  echo "$name $* printed on stdout:" >&2
  head -n 5 "$out" >&2
  status=1
fi
exit $status
