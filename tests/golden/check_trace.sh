#!/bin/sh
# check_trace.sh GRID_TRACE GOLDEN OUT [ARGS...]
# Runs grid-trace with ARGS into OUT and compares it byte for byte with the
# golden file; on a difference prints where it starts and the first lines that
# differ.
trace=$1 golden=$2 out=$3
shift 3
"$trace" "$@" >"$out"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "grid-trace $* exited with $rc" >&2
  exit 1
fi
if cmp -s "$golden" "$out"; then
  exit 0
fi
echo "grid-trace $* differs from $golden" >&2
echo "golden: $(wc -l <"$golden") lines, now: $(wc -l <"$out") lines" >&2
cmp "$golden" "$out" >&2
diff "$golden" "$out" | head -n 20 >&2
exit 1
