#!/usr/bin/env bash
# The window "Deník pozorování" of the real program on a laptop's screen
# (1366 x 768) with a window manager, used by keyboard alone: from the
# dialog "Poloha Slunce" its button "Deník…" opens the log at the month of
# the date typed, where sun-log has written observations before; a count
# typed into the form is written, and sun-log finds it in the same log.
#
# usage: logbook_smoke.sh [--save FILE] PROGRAM SUN-LOG
#   PROGRAM  the tarmelova-sit executable
#   SUN-LOG  the sun-log executable
#   --save   also write the picture of the window, after the count was
#            written, to FILE (PNG)
#
# Needs Xvfb, xwininfo (x11-utils), xdotool, openbox and import/convert
# (imagemagick), compare (imagemagick) for --save.
set -euo pipefail

readonly title="Tarmelová síť"
readonly dialog_title="Poloha Slunce"
readonly log_title="Deník pozorování — Tarmelová síť"
readonly timeout_s=60
screen_w=1366
screen_h=768

source "$(dirname "$0")/x_session.sh"
read_arguments "$@"
sun_log=$checker
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed" >&2; exit 1; }

# The log in a data folder of the test's own, as the program finds it.
db="$work/data/tarmelova-sit/denik.sqlite"
add() { "$sun_log" --db "$db" add --observer HUZR --instrument "refraktor 80/910, projekce" "$@" >/dev/null; }
add --utc 2024-05-03T07:05 --gn 1 --gs 0 --fn 4 --fs 0 --seeing-aavso G --calm 2 --sharp 2
add --utc 2024-05-08T09:40 --gn 2 --gs 1 --fn 9 --fs 3 --seeing-aavso E --calm 1 --sharp 2
add --utc 2024-05-12T23:12 --gn 2 --gs 3 --fn 8 --fs 15 --seeing-aavso E --calm 2 --sharp 3

start_x_server
start_window_manager
start_program "$program" TZ=UTC XDG_DATA_HOME="$work/data"
wait_for_window "$title"
focus_window "$title"
key() { xdotool key --delay 80 "$@"; }
typed() { xdotool type --delay 60 "$1"; }

# "Datum…" comes before the last button in the main window's tab order.
key shift+Tab shift+Tab space
wait_for_window "$dialog_title"
wait_for_focus "$dialog_title"
typed "20.5.2024 10:00"
key alt+d
wait_for_window "$log_title"
wait_for_focus "$log_title"
echo "the dialog's button opened the log"

# The form: the time, the observer, then through the instrument and the
# seeing to the counts, and its button.
key alt+u ctrl+a
typed "15.5.2024 9:30"
key alt+v ctrl+a
typed "SMOKE"
key Tab Tab Tab Tab Tab
typed "2"
key Tab
typed "8"
key Tab
typed "3"
key Tab
typed "15"
key Tab space
until "$sun_log" --db "$db" list --month 2024-05 | grep -q \
  '^OBS [0-9]* 2024-05-15T09:30:00 5 23 73 2 8 3 15 SEEING - - - OBSERVER SMOKE SOURCE typed$'; do
  kill -0 "$app_pid" 2>/dev/null || die "the program exited"
  before_deadline || die "the count typed into the window is not in the log after ${timeout_s}s: $("$sun_log" --db "$db" list --month 2024-05)"
  sleep 0.3
done
echo "the count typed into the window is in the log, as sun-log reads it"
"$sun_log" --db "$db" list --month 2024-05

if [ -n "$save" ]; then
  wait_for_window "$log_title"
  mkdir -p "$(dirname "$save")"
  # Once the window has repainted after the write, two pictures in a row
  # are the same.
  take_picture "$work/before.png"
  until take_picture "$work/log.png" &&
    [ "$(compare -metric AE "$work/before.png" "$work/log.png" null: 2>&1 || true)" = 0 ]; do
    before_deadline || die "the window did not settle"
    cp "$work/log.png" "$work/before.png"
  done
  convert "$work/log.png" -strip "$save"
  echo "picture of the window written to $save"
fi
kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
