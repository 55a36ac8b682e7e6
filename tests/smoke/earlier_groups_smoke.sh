#!/usr/bin/env bash
# The log's groups of the day before over the next day's photo, in the real
# program on a laptop's screen (1366 x 768, Czech desktop, openbox): the
# first day's groups are the photo's two spots, measured where sun-measure
# reads them, and one more group in the north-east, written to the log by
# sun-log; the second day's photo, taken 24 hours later, opens with the
# groups drawn as hollow rings some 13 degrees west of where they were, each
# with its number and the day it was seen.
#
# usage: earlier_groups_smoke.sh [--save FILE] PROGRAM SUN_LOG SUN_PICTURE SUN_MEASURE
#   --save       also write the picture of the window to FILE
#
# Needs Xvfb, xwininfo and xprop (x11-utils), import/convert (imagemagick)
# and openbox.
set -euo pipefail

readonly timeout_s=90
readonly screen_w=1366 screen_h=768
# A photo with its camera's clock in Prague: 9:30 UT on 6 and 7 March 2015.
readonly width=1200 height=900 cx=610.5 cy=440.25 r=380
readonly window_title="Snímek Slunce – den2.jpg — Tarmelová síť"
# The rings' colour (earlier_groups_layer.cpp) and how many of the window's
# pixels at least must have it: three rings of 14 pixels' radius, dashed.
readonly ring_colour="rgb(90,255,60)" least_ring_pixels=150

save=
if [ "${1-}" = --save ]; then
  save=${2:?--save needs a file name}
  shift 2
fi
if [ $# -ne 4 ]; then
  echo "usage: $0 [--save FILE] PROGRAM SUN_LOG SUN_PICTURE SUN_MEASURE" >&2
  exit 2
fi
sun_log=$2
maker=$3
measurer=$4
source "$(dirname "$0")/x_session.sh"
read_arguments ${save:+--save "$save"} "$1" "$sun_log"

for day in 1 2; do
  "$maker" "$work/den$day.jpg" $width $height $cx $cy $r "2015:03:0$((5 + day)) 10:30:00" "+01:00" ||
    die "the photo of day $day was not written"
done

# The photo's spots (sun_pictures.cpp): a third of the radius left of the
# centre, and a fifth right and 2/5 below it.
spots=$(awk -v cx=$cx -v cy=$cy -v r=$r 'BEGIN { printf "%f,%f %f,%f", cx - r / 3, cy, cx + r / 5, cy + r / 2.5 }')
at_options=()
for spot in $spots; do at_options+=(--at "$spot"); done
"$measurer" --image "$work/den1.jpg" --disk "$cx,$cy,$r" "${at_options[@]}" >"$work/measured.txt" ||
  die "sun-measure did not read the first day's photo"
# LAT,CMD,SPOTS of each group, and the counts by hemisphere.
groups=$(awk '$1 == "AT" && $4 == "LAT" { printf "%s,%s,2\n", $5, $7 }' "$work/measured.txt")
groups+=$'\n'"18.5,-42.0,3"
[ "$(wc -l <<<"$groups")" -eq 3 ] || die "sun-measure gave no position for a spot: $(cat "$work/measured.txt")"
read -r gn fn gs fs < <(awk -F, '{ if ($1 >= 0) { gn++; fn += $3 } else { gs++; fs += $3 } }
  END { printf "%d %d %d %d\n", gn, fn, gs, fs }' <<<"$groups")
group_options=()
while IFS= read -r g; do group_options+=(--group "$g"); done <<<"$groups"

readonly data="$work/home/.local/share"
mkdir -p "$data/tarmelova-sit"
LC_ALL=C "$sun_log" --db "$data/tarmelova-sit/denik.sqlite" add --utc 2015-03-06T09:30:00 \
  --gn "$gn" --fn "$fn" --gs "$gs" --fs "$fs" --observer HUZR "${group_options[@]}" >"$work/added.txt" ||
  die "sun-log did not write the first day: $(cat "$work/added.txt")"
cat "$work/added.txt"

start_x_server
start_window_manager
start_program "$program" TZ=Europe/Prague LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 XDG_DATA_HOME="$data" \
  -- "$work/den2.jpg"
wait_for_window "$window_title"
echo "the window \"$window_title\" opened, $(window_field Width)x$(window_field Height)"

# The rings' pixels, once the window has painted them.
ring_pixels() {
  convert "$1" -fuzz 12% -fill black +opaque "$ring_colour" -fill white -opaque "$ring_colour" \
    -format '%[fx:round(mean * w * h)]' info:
}
until take_picture "$work/window.png" && [ "$(ring_pixels "$work/window.png")" -ge $least_ring_pixels ]; do
  kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
  before_deadline || die "the first day's groups were not drawn: $(ring_pixels "$work/window.png") pixels of rings"
  sleep 0.3
done
echo "the first day's groups drawn: $(ring_pixels "$work/window.png") pixels of rings"

if [ -n "$save" ]; then
  mkdir -p "$(dirname "$save")"
  convert "$work/window.png" -strip "$save"
  echo "picture of the window written to $save"
fi
