#!/usr/bin/env bash
# Measures sunspots in the real program in a private X server and kills it:
# opens a photo of the Sun, marks three spots in two groups by mouse and
# keys, kills the program (SIGKILL) once the measurement file holds them,
# opens the same photo under another name, sees the three marks drawn where
# they were and the measurement going on from them (a fourth spot joins
# the nearest group, and the file keeps the three before it).
#
# usage: spots_smoke.sh [--save FILE] PROGRAM LOCATOR SUN_PICTURE
#   PROGRAM      the tarmelova-sit executable
#   LOCATOR      the spots-locate executable
#   SUN_PICTURE  the sun-picture executable, which writes the photo
#   --save       also write the picture of the window, measuring, to FILE
#
# Needs Xvfb, xwininfo (x11-utils), xdotool, import/convert (imagemagick)
# and python3 (to read the measurement file).
set -euo pipefail

readonly timeout_s=90
# A photo of 6 March 2015, 10:30 on a camera's clock in Prague (9:30 UT).
readonly width=1200 height=900 cx=610.5 cy=440.25 r=380
# The spots, in picture pixels: A and B close together in the north-east,
# C and later D in the south-west.
readonly spot_a="$(python3 -c "print(f'{$cx - 0.30 * $r},{$cy - 0.20 * $r}')")"
readonly spot_b="$(python3 -c "print(f'{$cx - 0.24 * $r},{$cy - 0.16 * $r}')")"
readonly spot_c="$(python3 -c "print(f'{$cx + 0.35 * $r},{$cy + 0.30 * $r}')")"
readonly spot_d="$(python3 -c "print(f'{$cx + 0.40 * $r},{$cy + 0.33 * $r}')")"

save=
if [ "${1-}" = --save ]; then
  save=${2:?--save needs a file name}
  shift 2
fi
if [ $# -ne 3 ]; then
  echo "usage: $0 [--save FILE] PROGRAM LOCATOR SUN_PICTURE" >&2
  exit 2
fi
maker=$3
source "$(dirname "$0")/x_session.sh"
read_arguments ${save:+--save "$save"} "$1" "$2"
command -v xdotool >/dev/null || die "xdotool is not installed"
command -v python3 >/dev/null || die "python3 is not installed"

"$maker" "$work/sun.jpg" $width $height $cx $cy $r "2015:03:06 10:30:00" || die "the photo was not written"
# The data folder in the program's home, which the window shows as "~".
readonly folder="$work/home/.local/share/tarmelova-sit/mereni"

# "GROUPS SPOTS" of the measurement file, "none" while there is none.
stored() {
  python3 - "$folder" <<'PY'
import glob, json, sys
files = glob.glob(sys.argv[1] + "/*.json")
if len(files) != 1:
    print("none" if not files else "several")
else:
    with open(files[0], encoding="utf-8") as f:
        d = json.load(f)
    print(len(d["groups"]), len(d["spots"]))
PY
}

wait_for_stored() {
  until [ "$(stored)" = "$1" ]; do
    kill -0 "$app_pid" 2>/dev/null || die "the program exited while measuring"
    before_deadline || die "the measurement file holds \"$(stored)\", not \"$1\" groups and spots"
    sleep 0.1
  done
}

# Opens the photo under a name, and sets `points` to where A to D lie in
# the window once it is painted.
open_picture() {
  local title="Snímek Slunce – $1 — Tarmelová síť"
  start_program "$program" TZ=Europe/Prague XDG_DATA_HOME="$work/home/.local/share" -- "$work/$1"
  wait_for_window "$title"
  focus_window "$title"
  window=$(window_id "$title")
  until take_picture "$work/window.png" &&
    points=$("$checker" "$work/window.png" $width "$spot_a" "$spot_b" "$spot_c" "$spot_d" 2>"$work/locate.log"); do
    kill -0 "$app_pid" 2>/dev/null || die "the program exited while on screen"
    before_deadline || { cat "$work/locate.log" >&2; die "the photo was not shown"; }
    sleep 0.3
  done
}

# Clicks the N-th point (1 for A) of `points`.
click_point() {
  local xy
  xy=$(sed -n "$1p" <<<"$points")
  xdotool mousemove --window "$window" ${xy% *} ${xy#* } click 1
}

start_x_server
open_picture sun.jpg
# Ctrl+G: mode "Skupina", a new group at each click; Ctrl+K: mode "Skvrna",
# a spot of the nearest group.
xdotool key ctrl+g
click_point 1
click_point 3
xdotool key ctrl+k
click_point 2
wait_for_stored "2 3"
echo "three spots in two groups measured and saved"
cp "$folder"/*.json "$work/before.json"

kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "the program killed"

cp "$work/sun.jpg" "$work/jiný název.jpg"
open_picture "jiný název.jpg"
until take_picture "$work/window.png" &&
  "$checker" --marks "$work/window.png" $width "$spot_a" "$spot_b" "$spot_c" >"$work/marks.log"; do
  before_deadline || { cat "$work/marks.log" >&2; die "the three spots are not drawn after reopening"; }
  sleep 0.3
done
echo "reopened under another name: the three spots are drawn where they were"
xdotool key ctrl+k
click_point 4
wait_for_stored "2 4"
python3 - "$work/before.json" "$folder" <<'PY' || die "the spots measured before the kill were not kept"
import glob, json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    before = json.load(f)
with open(glob.glob(sys.argv[2] + "/*.json")[0], encoding="utf-8") as f:
    after = json.load(f)
kept = [s for s in after["spots"] if s != after["spots"][-1]]
assert kept == before["spots"], (kept, before["spots"])
assert after["spots"][-1]["group"] == 2, after["spots"][-1]
print("the measurement went on from the three spots: a fourth joined group 2")
PY

if [ -n "$save" ]; then
  xdotool mousemove --window "$window" $(sed -n 1p <<<"$points")
  sleep 0.5
  take_picture "$work/window.png"
  mkdir -p "$(dirname "$save")"
  convert "$work/window.png" -strip "$save"
  echo "picture of the window written to $save"
fi
