#!/usr/bin/env bash
# Opens a photo of the Sun from the command line, as the desktop's "Open
# with" does, in the real program in a private X server, and looks at the
# window "Snímek Slunce" from outside: its title, and the disk's outline and
# the grid drawn over the disk where it lies in the photo.
#
# usage: picture_smoke.sh [--save FILE] PROGRAM CHECKER SUN_PICTURE
#   PROGRAM      the tarmelova-sit executable
#   CHECKER      the picture-check executable
#   SUN_PICTURE  the sun-picture executable, which writes the photo
#   --save       also write the picture of the window to FILE (PNG)
#
# Needs Xvfb, xwininfo (x11-utils) and import/convert (imagemagick).
set -euo pipefail

readonly timeout_s=60
# A photo of 6 March 2015, 10:30 on a camera's clock in Prague (9:30 UT),
# its disk off-centre.
readonly width=1200 height=900 cx=610.5 cy=440.25 r=380
readonly window_title="Snímek Slunce – sun.jpg — Tarmelová síť"

save=
if [ "${1-}" = --save ]; then
  save=${2:?--save needs a file name}
  shift 2
fi
if [ $# -ne 3 ]; then
  echo "usage: $0 [--save FILE] PROGRAM CHECKER SUN_PICTURE" >&2
  exit 2
fi
maker=$3
source "$(dirname "$0")/x_session.sh"
read_arguments ${save:+--save "$save"} "$1" "$2"

"$maker" "$work/sun.jpg" $width $height $cx $cy $r "2015:03:06 10:30:00" || die "the photo was not written"

start_x_server
start_program "$program" TZ=Europe/Prague HOME="$work" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" -- "$work/sun.jpg"

wait_for_window "$window_title"
echo "the window \"$window_title\" opened, $(window_field Width)x$(window_field Height)"
# Mapped before painted: pictures until the check passes.
until take_picture "$work/window.png" && "$checker" "$work/window.png" $width $height $cx $cy $r >"$work/check.log"; do
  kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
  before_deadline || { cat "$work/check.log" >&2; die "the disk and the grid were not drawn where they belong"; }
  sleep 0.3
done
cat "$work/check.log"

if [ -n "$save" ]; then
  mkdir -p "$(dirname "$save")"
  convert "$work/window.png" -strip "$save"
  echo "picture of the window written to $save"
fi
