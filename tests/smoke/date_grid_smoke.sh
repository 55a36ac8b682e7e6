#!/usr/bin/env bash
# Opens the window "Síť pro datum" of the real program in a private X server
# by keyboard alone, as an observer would, and looks at it from outside: from
# the dialog "Poloha Slunce" and its button, for 6 March 2026, 1:00 in
# Prague; the window shows its grid below its tool bar; the projection
# changes the picture; resized, the window keeps the whole drawing inside and
# draws it larger.
#
# usage: date_grid_smoke.sh [--save FILE] PROGRAM CHECKER
#   PROGRAM  the tarmelova-sit executable
#   CHECKER  the screenshot-check executable, to know the main window is
#            painted
#   --save   also write the picture of the window as it opened to FILE (PNG)
#
# Needs Xvfb, xwininfo (x11-utils), xdotool and import/convert/compare
# (imagemagick).
set -euo pipefail

readonly title="Tarmelová síť"
readonly dialog_title="Poloha Slunce"
# Qt adds the program's name to the window's own title.
readonly grid_title="Síť pro datum 6. 3. 2026 0:00 UT — Tarmelová síť"
readonly tool_bar_h=53
readonly timeout_s=60

source "$(dirname "$0")/x_session.sh"
read_arguments "$@"
fault=
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed" >&2; exit 1; }
command -v compare >/dev/null || { echo "FAIL: compare (imagemagick) is not installed" >&2; exit 1; }

start_x_server
# The date typed below is a local time of this zone.
start_program "$program" TZ=Europe/Prague
wait_for_window "$title"
until take_picture "$work/main.png" && "$checker" "$work/main.png" >/dev/null 2>&1; do
  before_deadline || die "the main window was not painted within ${timeout_s}s"
  sleep 0.3
done

key() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 60 "$1"; }

focus_window "$title"
# "Datum…" comes before the last control, "Uložit…".
key shift+Tab shift+Tab space
wait_for_window "$dialog_title"
wait_for_focus "$dialog_title"
# 6 March 2026, 1:00 local time, then Tab past the calendar, the zone and
# "Teď" to "Zvolit B", "Zavřít" and "Síť pro datum…".
typed "6.3.2026 1:00"
key Tab Tab Tab Tab Tab Tab space

wait_for_window "$grid_title"
grid_id=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
while xwininfo -name "$dialog_title" 2>/dev/null | grep -q 'Map State: IsViewable'; do
  before_deadline || die "the dialog stayed open after its button"
  sleep 0.2
done

# The share of the area below the tool bar that is ink.
ink_share() { convert "$1" -crop "+0+${tool_bar_h}" +repage -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Mapped before painted: pictures until the grid is there, its lines a few
# per cent of the area.
until take_picture "$work/opened.png" && awk -v s="$(ink_share "$work/opened.png")" 'BEGIN { exit !(s > 0.02) }'; do
  kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
  before_deadline || die "the window \"$grid_title\" showed no grid within ${timeout_s}s"
  sleep 0.3
done
echo "the window \"$grid_title\" opened from the dialog, $(window_field Width)x$(window_field Height), with its grid"

# Whether the picture shows the drawing inside the area below the tool bar
# and centred in it: the trimmed box keeps a margin of at least a pixel on
# each side, equal to a few pixels left and right. Sets `drawn_w` to its
# width, and `fault` to what is wrong.
drawn_inside() {
  local picture=$1 w h bw bh bx by right
  w=$(window_field Width)
  h=$(($(window_field Height) - tool_bar_h))
  read -r bw bh bx by < <(convert "$picture" -crop "${w}x${h}+0+${tool_bar_h}" +repage -fuzz 5% -trim \
    -format '%w %h %X %Y\n' info: | tr -d '+')
  drawn_w=$bw
  right=$((w - bx - bw))
  if [ "$bx" -lt 1 ] || [ "$by" -lt 1 ] || [ "$right" -lt 1 ] || [ $((by + bh)) -gt $((h - 1)) ]; then
    fault="the drawing (${bw}x${bh} at $bx,$by) leaves the ${w}x${h} area below the tool bar"
    return 1
  fi
  if [ $((bx - right)) -gt 3 ] || [ $((right - bx)) -gt 3 ]; then
    fault="the drawing is not centred across: $bx pixels on the left, $right on the right"
    return 1
  fi
}
# A window is painted a moment after it is mapped or resized: pictures
# until one shows the drawing as it should be.
until take_picture "$work/opened.png" && drawn_inside "$work/opened.png"; do
  before_deadline || die "$fault"
  sleep 0.3
done
opened_w=$drawn_w

if [ -n "$save" ]; then
  mkdir -p "$(dirname "$save")"
  convert "$work/opened.png" -strip "$save"
  echo "picture of the window written to $save"
fi

# Tab to the view choice (after the diameter and the line width) and the
# arrow key to "Projekce".
focus_window "$grid_title"
key Tab Tab Right
while :; do
  take_picture "$work/projection.png"
  [ "$(differing_pixels "$work/opened.png" "$work/projection.png")" != 0 ] && break
  before_deadline || die "choosing the projection did not change the picture"
  sleep 0.3
done
echo "the projection repainted the window"

# Larger, the window draws the whole grid larger.
xdotool windowsize --sync "$grid_id" 1150 1080
wait_for_window "$grid_title"
until take_picture "$work/larger.png" && drawn_inside "$work/larger.png" && [ "$drawn_w" -gt "$opened_w" ]; do
  before_deadline || die "${fault:-the larger window did not draw a larger grid (${drawn_w} against ${opened_w} pixels across)}"
  fault=
  sleep 0.3
done
echo "resized to $(window_field Width)x$(window_field Height), the grid fits it, ${drawn_w} pixels across against ${opened_w}"

kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
