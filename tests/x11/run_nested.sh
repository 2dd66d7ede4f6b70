#!/bin/sh
# Runs the given test program inside a nested X server (Xephyr) shown on $DISPLAY, whose pointer
# is a real device of the nested server: motion over its window on the outer display arrives
# there as a hand's. Exits 77 (skipped) without Xephyr.
command -v Xephyr >/dev/null 2>&1 || exit 77
fdfile=$(mktemp)
Xephyr -displayfd 4 -screen 800x600 -ac -br 4>"$fdfile" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
    [ -s "$fdfile" ] && break
    sleep 0.1
done
nested=":$(cat "$fdfile")"
rm -f "$fdfile"
TAPWRIGHT_OUTER_DISPLAY="$DISPLAY"
export TAPWRIGHT_OUTER_DISPLAY
DISPLAY="$nested" "$@"
status=$?
kill "$server"
wait "$server" 2>/dev/null
exit $status
