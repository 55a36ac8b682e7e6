#!/usr/bin/env bash
# Starts the program in a private X server, takes a picture of the screen
# from outside the program once its window is up, and checks the window:
# title, size, position and what it shows.
#
# usage: window_smoke.sh [--save FILE] PROGRAM CHECKER
#   PROGRAM  the tarmelova-sit executable
#   CHECKER  the screenshot-check executable
#   --save   also write the picture of the window to FILE (PNG) when it
#            passes; a failing one goes to window_smoke-failed.png in the
#            current directory
#
# Needs Xvfb, xwininfo and xprop (x11-utils) and import/convert (imagemagick).
set -euo pipefail

readonly title="Tarmelová síť"
readonly win_w=1150 win_h=1050
readonly timeout_s=30

source "$(dirname "$0")/x_session.sh"
read_arguments "$@"

start_x_server
start_program "$program"
wait_for_window "$title"

x=$(window_field 'Absolute upper-left X')
y=$(window_field 'Absolute upper-left Y')
w=$(window_field 'Width')
h=$(window_field 'Height')
echo "window \"$title\": ${w}x${h} at ($x, $y) on a ${screen_w}x${screen_h} screen"

if [ "$w" -ne "$win_w" ] || [ "$h" -ne "$win_h" ]; then
  die "the window is ${w}x${h}, expected ${win_w}x${win_h}"
fi
# Centred on the screen, give or take a pixel of rounding.
cx=$(((screen_w - win_w) / 2))
cy=$(((screen_h - win_h) / 2))
if [ $((x - cx)) -lt -1 ] || [ $((x - cx)) -gt 1 ] || [ $((y - cy)) -lt -1 ] || [ $((y - cy)) -gt 1 ]; then
  die "the window is at ($x, $y), expected centred at ($cx, $cy)"
fi

# The window manager's icon: xprop draws each picture of it under a line
# "Icon (W x H):".
window_id=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
icon=$(xprop -id "$window_id" _NET_WM_ICON 2>&1 | grep -m1 -o 'Icon ([0-9]* x [0-9]*)' || true)
if ! [[ $icon =~ ^Icon\ \(([1-9][0-9]*)\ x\ ([1-9][0-9]*)\)$ ]]; then
  die "the window carries no icon for the window manager: $(xprop -id "$window_id" _NET_WM_ICON 2>&1 | head -c 200)"
fi
echo "window icon for the window manager: ${BASH_REMATCH[1]} x ${BASH_REMATCH[2]} pixels, and more sizes"

# The window is mapped before it is painted: take pictures until one passes
# the check, and report the last one's faults if none does by the deadline.
while :; do
  take_picture "$work/window.png"
  if "$checker" "$work/window.png" >"$work/check.log" 2>&1; then
    cat "$work/check.log"
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
  if ! before_deadline; then
    cat "$work/check.log" >&2
    cp "$work/window.png" window_smoke-failed.png
    echo "the failing picture is in $PWD/window_smoke-failed.png" >&2
    die "the window's picture is wrong"
  fi
  sleep 0.5
done

kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"

if [ -n "$save" ]; then
  mkdir -p "$(dirname "$save")"
  # Without the creation time ImageMagick would stamp in, the same window
  # makes the same file.
  convert "$work/window.png" -strip "$save"
  echo "picture of the window written to $save"
fi
