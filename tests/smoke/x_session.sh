# The smoke tests' common ground, sourced by them: a private X server, the
# program in it, and its windows looked at from outside. Set `timeout_s`
# before sourcing, and `screen_w` and `screen_h` for a screen other than
# 1280 x 1100; a temporary folder `work` is made and, with the X server, the
# window manager and the program, removed on exit.
#
#   read_arguments "$@"         the smoke tests' command line,
#                               [--save FILE] PROGRAM CHECKER, into save,
#                               program and checker; usage and status 2 when
#                               it is wrong
#   start_x_server              Xvfb on a display of its own; exports DISPLAY
#   start_window_manager        openbox on it, with a home of its own, once
#                               it manages windows (needs openbox)
#   start_program PROG [VAR=value...] [-- ARG...]
#                               the program on X at one device pixel per
#                               pixel, with a home and configuration folder
#                               in `work` and the variables and arguments
#                               given; pid in app_pid
#   wait_for_window TITLE       until a window of that title is viewable; its
#                               xwininfo in `info`
#   window_id TITLE             the X id of the viewable window of that title
#   focus_window TITLE          gives that window the input focus and waits
#                               until it has it (needs xdotool)
#   wait_for_focus TITLE        until that window has the input focus, as the
#                               program gives it to a dialog it opens (xdotool)
#   window_field NAME           a field of `info`, e.g. Width
#   take_picture FILE           the screen's part under the window of `info`
#   die MESSAGE                 the logs of the X server and the program, then
#                               failure
#   before_deadline             true until timeout_s seconds after the start
#
# Needs Xvfb, xwininfo and xprop (x11-utils), import/convert (imagemagick),
# and openbox for start_window_manager.

: "${screen_w:=1280}" "${screen_h:=1100}"
readonly screen_w screen_h

for tool in Xvfb xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
info=
stop() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  stop "$app_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

die() {
  echo "FAIL: $*" >&2
  for log in xvfb wm app; do
    if [ -s "$work/$log.log" ]; then
      echo "--- $log output:" >&2
      cat "$work/$log.log" >&2
    fi
  done
  exit 1
}

before_deadline() { [ "$SECONDS" -lt "$timeout_s" ]; }

read_arguments() {
  save=
  if [ "${1-}" = --save ]; then
    save=${2:?--save needs a file name}
    shift 2
  fi
  if [ $# -ne 2 ]; then
    echo "usage: $0 [--save FILE] PROGRAM CHECKER" >&2
    exit 2
  fi
  program=$1
  checker=$2
  [ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
  [ -x "$checker" ] || { echo "FAIL: no checker at $checker" >&2; exit 1; }
}

# The X server picks a free display itself and writes its number to fd 3.
# Servers started at the same moment by other tests could pick the same
# display, as choosing one and taking it are not one step: so they start
# one at a time, each under a lock on the folder of temporary files (opened
# for reading: the lock writes nothing) until a client has connected to it.
# A server that ended at its start is started again. It does not reset when
# its last client leaves (-noreset): a reset refuses connections for a
# moment, and the check's own client, a program killed by a test or one
# that ends before the next starts would otherwise make the next client
# fail to connect.
start_x_server() {
  local attempt start_lock
  exec {start_lock}</tmp
  flock "$start_lock"
  for attempt in 1 2 3; do
    rm -f "$work/display"
    # The server does not inherit the lock, which would otherwise last as
    # long as it runs.
    Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -dpi 96 -nolisten tcp -noreset \
      3>"$work/display" {start_lock}<&- >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    until [ -s "$work/display" ] && grep -q '^[0-9]' "$work/display"; do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      before_deadline || die "the X server gave no display number within ${timeout_s}s"
      sleep 0.1
    done
    DISPLAY=":$(head -n1 "$work/display" 2>/dev/null)"
    export DISPLAY
    until xprop -root >/dev/null 2>&1; do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      before_deadline || die "the X server on $DISPLAY took no connection within ${timeout_s}s"
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && xprop -root >/dev/null 2>&1; then
      exec {start_lock}<&-
      return 0
    fi
    wait "$xvfb_pid" 2>/dev/null || true
    echo "the X server ended at start (attempt $attempt); starting another" >&2
  done
  die "the X server did not start"
}

# A window manager takes over the root window's property that names it once
# it manages windows.
start_window_manager() {
  command -v openbox >/dev/null || die "openbox is not installed"
  mkdir -p "$work/wm-home"
  HOME="$work/wm-home" XDG_CONFIG_HOME="$work/wm-home" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm_pid" 2>/dev/null || die "the window manager did not start"
    before_deadline || die "the window manager did not start within ${timeout_s}s"
    sleep 0.1
  done
}

# Whatever the caller's environment asks of Qt's scaling is left out, and
# the program reads no settings of the user's.
start_program() {
  local program=$1 variables=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    variables+=("$1")
    shift
  done
  [ "${1-}" = -- ] && shift
  mkdir -p "$work/home/.config"
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
    -u QT_FONT_DPI -u QT_QPA_PLATFORMTHEME \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "${variables[@]}" \
    "$program" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# Without a window manager a window's client area is the window itself.
wait_for_window() {
  until info=$(xwininfo -name "$1" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; do
    kill -0 "$app_pid" 2>/dev/null || die "the program exited before showing \"$1\""
    before_deadline || die "no window titled \"$1\" shown within ${timeout_s}s"
    sleep 0.2
  done
}

# The input focus moves when the program asks for it, a moment after the
# window is mapped. Keys that the X server has before then go elsewhere; keys
# sent after it go to the window in order, after its focus event.
wait_for_focus() {
  local id
  until id=$(window_id "$1") && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]; do
    kill -0 "$app_pid" 2>/dev/null || die "the program exited before \"$1\" had the focus"
    before_deadline || die "\"$1\" did not get the input focus within ${timeout_s}s"
    sleep 0.1
  done
}

# There is no window manager to give windows the input focus; the script
# does.
focus_window() {
  xdotool windowfocus --sync "$(window_id "$1")"
  wait_for_focus "$1"
}

# In decimal, as xdotool writes ids.
window_id() {
  local hex
  hex=$(xwininfo -name "$1" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$hex" ] && printf '%d\n' "$hex"
}

window_field() { sed -n "s/^ *$1: *//p" <<<"$info"; }

take_picture() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" \
    -crop "$(window_field Width)x$(window_field Height)+$(window_field 'Absolute upper-left X')+$(window_field 'Absolute upper-left Y')" \
    +repage "$1"
}
