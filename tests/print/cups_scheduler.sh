#!/usr/bin/env bash
# A private CUPS scheduler for the print tests.
#
#   cups_scheduler.sh start DIR QUEUE:KIND...
#       wipes DIR, starts a scheduler that listens only on DIR/cups.sock and
#       adds the queues; the first is the default printer
#   cups_scheduler.sh stop DIR
#       stops the scheduler that "start" recorded in DIR/cupsd.pid
#   cups_scheduler.sh restart DIR
#       stops the scheduler if it still runs and starts it again on DIR,
#       with the queues, jobs and owner that "start" gave it (for tests of a
#       scheduler that ends while the program uses it)
#
# Every queue is a generic PostScript printer (CUPS's own driver, whose A4
# printable area has 12 pt margins) on A4, and its device is the file
# DIR/output/QUEUE: a job goes through the real CUPS filter chain (pdftopdf,
# which scales and arranges pages, then pdftops) and its PostScript replaces
# that file. The KIND says what else the queue does:
#   plain      nothing else
#   scaling    has the defaults fit-to-page, print-scaling fit and two pages
#              per sheet, as a shared queue may have
#   rejecting  takes no jobs (cupsreject)
#   paused     takes jobs but holds them (cupsdisable)
#
# The scheduler lives until "stop", or until the process that ran "start"
# (ctest) has gone: a watcher stops it then, so that a run that is killed
# leaves no scheduler behind. A later "start" also stops whatever an earlier
# run left in DIR, by the process id recorded there.
#
# Clients reach the scheduler with CUPS_SERVER=DIR/cups.sock; the tests also
# set CUPS_SERVERROOT=DIR and a home folder of their own, so that no
# client.conf or lpoptions of the machine or of the user picks another server
# or another default printer for them.
#
# What this does to the machine outside DIR: it runs a second cupsd beside the
# machine's own scheduler (if any), with its own configuration, spool, cache,
# state, logs and printed pages, all under DIR; the machine's printers,
# /etc/cups, its scheduler and the users' ~/.cups are not touched. cupsd
# refuses to run its filters as root, so DIR is made owned by the group lp
# and group-writable. This needs root.
#
# The default printer is set on the scheduler itself (lpadmin -d): lpoptions
# -d would write the client settings of the user instead.
set -euo pipefail

readonly driver=drv:///sample.drv/generic.ppd

die() {
  echo "cups_scheduler: $*" >&2
  exit 1
}

# Whether a process exists and has not ended (a zombie has).
alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# The process id recorded in a pid file, if that process is alive and its
# command line holds the given text.
recorded_pid() {
  local file=$1 marker=$2 pid
  [ -f "$file" ] || return 1
  pid=$(cat "$file")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  alive "$pid" || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$marker" || return 1
  echo "$pid"
}

scheduler_pid() { recorded_pid "$1/cupsd.pid" "-c $1/cupsd.conf"; }
watcher_pid() { recorded_pid "$1/watcher.pid" "watch $1 "; }

stop() {
  local dir=$1 pid
  if pid=$(watcher_pid "$dir") && [ "$pid" != "$$" ]; then
    kill -TERM "$pid" 2>/dev/null || true
  fi
  if pid=$(scheduler_pid "$dir"); then
    # A test may have left it stopped (SIGSTOP).
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      alive "$pid" || break
      sleep 0.1
    done
    if alive "$pid"; then
      echo "cups_scheduler: scheduler $pid did not stop, killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$dir/cupsd.pid" "$dir/watcher.pid" "$dir/cups.sock"
}

# Stops the scheduler once the owner process has gone; returns when the
# scheduler has stopped in any way.
watch() {
  local dir=$1 owner=$2 pid
  pid=$(scheduler_pid "$dir") || return 0
  while alive "$owner" && alive "$pid"; do
    sleep 1
  done
  if alive "$pid"; then
    echo "cups_scheduler: process $owner has gone, stopping the scheduler" >>"$dir/log/cupsd.out"
    stop "$dir"
  fi
}

# Adds a queue of a kind (see the top of this file).
add_queue() {
  local dir=$1 queue=$2 kind=$3
  # The pdftops filter renders through Ghostscript by default, which turns
  # the text into glyphs that cannot be read back; pdftocairo keeps it.
  local options=(-o PageSize=A4 -o pdftops-renderer-default=pdftocairo)
  case $kind in
    plain | rejecting | paused) ;;
    scaling) options+=(-o fit-to-page-default=true -o print-scaling-default=fit -o number-up-default=2) ;;
    *) echo "cups_scheduler: unknown kind of queue: $kind" >&2; return 1 ;;
  esac
  # lpadmin warns that printer drivers are deprecated; the queues work.
  lpadmin -p "$queue" -v "file://$dir/output/$queue" -m "$driver" "${options[@]}" -E 2>/dev/null || return 1
  case $kind in
    rejecting) cupsreject -r "The test queue $queue takes no jobs" "$queue" ;;
    paused) cupsdisable -r "The test queue $queue is paused" "$queue" ;;
    *) ;;
  esac
}

start() {
  local dir=$1
  shift
  [ $# -ge 1 ] || die "no queue to add"
  [ "$(id -u)" -eq 0 ] || die "the private scheduler needs root (cupsd drops to the user lp)"
  command -v cupsd >/dev/null || die "cupsd is missing (package cups)"
  command -v lpadmin >/dev/null || die "lpadmin is missing (package cups-client)"
  command -v pdftocairo >/dev/null || die "pdftocairo is missing (package poppler-utils)"
  [ -x /usr/lib/cups/filter/pdftopdf ] || die "the pdftopdf filter is missing (package cups-filters)"
  # A socket's path must fit sockaddr_un.
  [ ${#dir} -le 90 ] || die "$dir is too long a path for the scheduler's socket"

  # Whatever an earlier run left: its scheduler, socket, queues, jobs, pages.
  stop "$dir"
  rm -rf "$dir"
  mkdir -p "$dir"/{spool/tmp,cache,state,log,ppd,ssl,output}

  cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
WebInterface No
Browsing Off
LogLevel info
MaxLogSize 0
DefaultShared No
JobRetryLimit 0
PreserveJobHistory Yes
PreserveJobFiles No
PageLogFormat %p|%j|%P|%C|%{job-name}
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
EOF

  # FileDevice lets a queue's device be a file.
  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
FileDevice Yes
EOF

  chown -R root:lp "$dir"
  chmod -R u+rwX,g+rwX,o+rX "$dir"
  chmod 1770 "$dir/spool/tmp"

  launch "$dir"

  local entry queue kind
  for entry in "$@"; do
    queue=${entry%%:*}
    kind=${entry#*:}
    [ "$queue" != "$entry" ] || { stop "$dir"; die "$entry is not QUEUE:KIND"; }
    add_queue "$dir" "$queue" "$kind" || { stop "$dir"; die "could not add the queue $queue"; }
  done
  queue=${1%%:*}
  lpadmin -d "$queue" || { stop "$dir"; die "lpadmin could not make $queue the default"; }

  echo "$PPID" >"$dir/owner.pid"
  spawn_watcher "$dir"
  lpstat -d -v -a
}

# Starts the scheduler on a folder that "start" has set up, and waits until
# it answers.
launch() {
  local dir=$1
  # In a session of its own, so that no signal meant for ctest's process
  # group reaches it half-way; "stop" ends it by its id.
  setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >>"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"

  export CUPS_SERVER=$dir/cups.sock CUPS_SERVERROOT=$dir
  local _
  for _ in $(seq 100); do
    if ! scheduler_pid "$dir" >/dev/null; then
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      die "the scheduler exited at start"
    fi
    if [ -S "$dir/cups.sock" ] && lpstat -r 2>/dev/null | grep -q "is running"; then
      return 0
    fi
    sleep 0.1
  done
  stop "$dir"
  die "the scheduler did not come up on $dir/cups.sock"
}

# Watches the scheduler on behalf of the process recorded by "start".
spawn_watcher() {
  local dir=$1
  setsid bash "$0" watch "$dir" "$(cat "$dir/owner.pid")" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/watcher.pid"
}

restart() {
  local dir=$1
  [ -f "$dir/owner.pid" ] || die "no scheduler was started on $dir"
  stop "$dir"
  launch "$dir"
  spawn_watcher "$dir"
}

usage="usage: $0 start DIR QUEUE:KIND... | stop DIR | restart DIR"
[ $# -ge 2 ] || die "$usage"
command=$1
dir=$(realpath -m "$2")
shift 2
case $command in
  start) start "$dir" "$@" ;;
  stop) [ $# -eq 0 ] || die "$usage"; stop "$dir" ;;
  restart) [ $# -eq 0 ] || die "$usage"; restart "$dir" ;;
  watch) [ $# -eq 1 ] || die "$usage"; watch "$dir" "$1" ;;
  *) die "$usage" ;;
esac
