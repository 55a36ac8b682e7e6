#!/usr/bin/env bash
# Uses the dialog "Poloha Slunce" of the real program in a private X server
# by keyboard alone, as an observer would, and looks at the main window from
# outside: from the button "Datum…" the dialog opens; a typed date and time
# with a B0 of -7.25 and its button repaint the main window's grid for
# another B; opened again, another date and Escape leave the window as it was.
#
# usage: dialog_smoke.sh [--save FILE] PROGRAM CHECKER
#   PROGRAM  the tarmelova-sit executable
#   CHECKER  the screenshot-check executable, to know the window is painted
#   --save   also write the picture of the dialog, after its button was
#            pressed, to FILE (PNG)
#
# Needs Xvfb, xwininfo (x11-utils), xdotool and import/convert/compare
# (imagemagick).
set -euo pipefail

readonly title="Tarmelová síť"
readonly dialog_title="Poloha Slunce"
readonly tool_bar_h=53
readonly timeout_s=40

source "$(dirname "$0")/x_session.sh"
read_arguments "$@"
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed" >&2; exit 1; }

start_x_server
# The dates typed below are local times of this zone.
start_program "$program" TZ=Europe/Prague
wait_for_window "$title"
main_info=$info
main_y=$(window_field 'Absolute upper-left Y')

until take_picture "$work/start.png" && "$checker" "$work/start.png" >/dev/null 2>&1; do
  before_deadline || die "the main window was not painted within ${timeout_s}s"
  sleep 0.3
done

# Keys go to the window with the input focus.
focus_window "$title"
key() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 60 "$1"; }

# Opens the dialog from the focused "Datum…" and waits for it; its
# geometry in `info`.
open_dialog() {
  key space
  wait_for_window "$dialog_title"
  wait_for_focus "$dialog_title"
}

# Waits until the dialog is gone.
wait_for_dialog_closed() {
  while xwininfo -name "$dialog_title" 2>/dev/null | grep -q 'Map State: IsViewable'; do
    before_deadline || die "the dialog did not close within ${timeout_s}s"
    sleep 0.2
  done
}

# The grid below the tool bar and above where the dialog stands, which the
# dialog never covers.
grid_rows=
grid_above_dialog() {
  convert "$1" -crop "x${grid_rows}+0+${tool_bar_h}" +repage "$2"
}
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# At start the focus is on the first control, "Zobraz"; "Datum…" comes
# before the last in the tab order, "Uložit…".
key shift+Tab shift+Tab
open_dialog
grid_rows=$(($(window_field 'Absolute upper-left Y') - main_y - tool_bar_h))
[ "$grid_rows" -gt 100 ] || die "the dialog covers the grid up to row $((grid_rows + tool_bar_h))"
grid_above_dialog "$work/start.png" "$work/grid-b0.png"

# 6 March 2026, 1:00 local time, typed over the selected text of the time
# field, and Enter for the default button, "Zvolit B".
typed "6.3.2026 1:00"
key Return
info=$main_info
while :; do
  take_picture "$work/chosen.png"
  grid_above_dialog "$work/chosen.png" "$work/grid-chosen.png"
  [ "$(differing_pixels "$work/grid-b0.png" "$work/grid-chosen.png")" != 0 ] && break
  before_deadline || die "the main window's grid did not change after the dialog's button"
  sleep 0.3
done
echo "the dialog's button repainted the main window's grid"

if [ -n "$save" ]; then
  wait_for_window "$dialog_title"
  mkdir -p "$(dirname "$save")"
  take_picture "$work/dialog.png"
  convert "$work/dialog.png" -strip "$save"
  echo "picture of the dialog written to $save"
fi

key Escape
wait_for_dialog_closed

# Opened again, a date with B0 of +0.16 (7 December 2026) and Escape: the
# window keeps its grid.
open_dialog
typed "7.12.2026 1:00"
key Escape
wait_for_dialog_closed
# A repaint that the close might have asked for waits among the program's
# events; the focus frame that the window paints once it has the focus again
# comes after it. So the grid is looked at once the tool bar shows the focus.
info=$main_info
take_picture "$work/unfocused.png"
tool_bar() { convert "$1" -crop "x${tool_bar_h}+0+0" +repage "$2"; }
tool_bar "$work/unfocused.png" "$work/tool-bar-unfocused.png"
focus_window "$title"
until take_picture "$work/cancelled.png" && tool_bar "$work/cancelled.png" "$work/tool-bar-focused.png" &&
  [ "$(differing_pixels "$work/tool-bar-unfocused.png" "$work/tool-bar-focused.png")" != 0 ]; do
  before_deadline || die "the main window did not show the focus after the dialog closed"
  sleep 0.2
done
grid_above_dialog "$work/cancelled.png" "$work/grid-cancelled.png"
changed=$(differing_pixels "$work/grid-chosen.png" "$work/grid-cancelled.png")
[ "$changed" = 0 ] || die "cancelling the dialog changed $changed pixels of the main window's grid"
echo "cancelling the dialog left the main window as it was"

kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
