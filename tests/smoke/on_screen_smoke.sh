#!/usr/bin/env bash
# Runs the check that every window of the program opens with its buttons on
# the screen (on_screen_test) on a private X server of the given size with a
# window manager (openbox), which frames and places the windows as on a
# desktop.
#
# usage: on_screen_smoke.sh WIDTHxHEIGHT TEST
#   TEST     the on_screen_test executable
#
# Needs Xvfb, xprop (x11-utils) and openbox.
set -euo pipefail

if [ $# -ne 2 ] || ! [[ $1 =~ ^([0-9]+)x([0-9]+)$ ]]; then
  echo "usage: $0 WIDTHxHEIGHT TEST" >&2
  exit 2
fi
screen_w=${BASH_REMATCH[1]}
screen_h=${BASH_REMATCH[2]}
test_program=$2
readonly timeout_s=60

source "$(dirname "$0")/x_session.sh"
start_x_server
start_window_manager
if ! env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  -u QT_FONT_DPI -u QT_QPA_PLATFORMTHEME \
  QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" TZ=Europe/Prague \
  "$test_program" >"$work/app.log" 2>&1; then
  die "a window or a button is off the ${screen_w}x${screen_h} screen"
fi
grep -v '^\[' "$work/app.log" || true
