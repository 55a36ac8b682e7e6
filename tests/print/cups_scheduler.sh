#!/usr/bin/env bash
# A private CUPS scheduler for the print tests.
#
#   cups_scheduler.sh start DIR QUEUE...
#       wipes DIR, starts a scheduler that listens only on DIR/cups.sock and
#       adds a cups-pdf queue of each name; the first is the default printer
#   cups_scheduler.sh stop DIR
#       stops the scheduler that "start" recorded in DIR/cupsd.pid
#
# The scheduler lives until "stop", or until the process that ran "start"
# (ctest) has gone: a watcher stops it then, so that a run that is killed
# leaves no scheduler behind. A later "start" also stops whatever an earlier
# run left in DIR, by the process id recorded there.
#
# Clients reach the scheduler with CUPS_SERVER=DIR/cups.sock; the tests also
# set CUPS_SERVERROOT=DIR, so that no client.conf or lpoptions of the machine
# chooses another server or another default printer for them.
#
# What this does to the machine outside DIR:
#   - it runs a second cupsd beside the machine's own scheduler (if any), with
#     its own configuration, spool, cache, state and logs, all under DIR; the
#     machine's printers, /etc/cups and its scheduler are not touched;
#   - the cups-pdf backend reads /etc/cups/cups-pdf.conf and writes each job
#     as a PDF into the PDF folder in the home directory of the user who
#     submitted it ($HOME/PDF unless that file says otherwise), creating the
#     folder when needed (the tests remove the pages they printed unless a
#     test fails); it also logs to /var/log/cups/cups-pdf-QUEUE_log and
#     spools under /var/spool/cups-pdf, as that file says;
#   - cupsd refuses to run its filters as root, so DIR is made owned by the
#     group lp and group-writable. This needs root.
#
# The default printer is set on the scheduler itself (lpadmin -d): lpoptions
# -d run as root would write the machine's /etc/cups/lpoptions instead.
set -euo pipefail

readonly ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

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

start() {
  local dir=$1
  shift
  [ $# -ge 1 ] || die "no queue to add"
  [ "$(id -u)" -eq 0 ] || die "the private scheduler needs root (cupsd drops to the user lp)"
  command -v cupsd >/dev/null || die "cupsd is missing (package cups)"
  command -v lpadmin >/dev/null || die "lpadmin is missing (package cups-client)"
  command -v pdftocairo >/dev/null || die "pdftocairo is missing (package poppler-utils)"
  [ -x /usr/lib/cups/backend/cups-pdf ] || die "the cups-pdf backend is missing (package printer-driver-cups-pdf)"
  [ -f "$ppd" ] || die "$ppd is missing (package printer-driver-cups-pdf)"
  # A socket's path must fit sockaddr_un.
  [ ${#dir} -le 90 ] || die "$dir is too long a path for the scheduler's socket"

  # Whatever an earlier run left: its scheduler, socket, queues, jobs.
  stop "$dir"
  rm -rf "$dir"
  mkdir -p "$dir"/{spool/tmp,cache,state,log,ppd,ssl}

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
EOF

  chown -R root:lp "$dir"
  chmod -R u+rwX,g+rwX,o+rX "$dir"
  chmod 1770 "$dir/spool/tmp"

  # In a session of its own, so that no signal meant for ctest's process
  # group reaches it half-way; "stop" ends it by its id.
  setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"

  export CUPS_SERVER=$dir/cups.sock CUPS_SERVERROOT=$dir
  local up=
  for _ in $(seq 100); do
    if ! scheduler_pid "$dir" >/dev/null; then
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      die "the scheduler exited at start"
    fi
    if [ -S "$dir/cups.sock" ] && lpstat -r 2>/dev/null | grep -q "is running"; then
      up=1
      break
    fi
    sleep 0.1
  done
  [ -n "$up" ] || { stop "$dir"; die "the scheduler did not come up on $dir/cups.sock"; }

  # The queues take PostScript, made from the program's PDF by the pdftops
  # filter. Its default renderer, Ghostscript, turns the text into glyphs
  # that pdftotext cannot read back from cups-pdf's PDF; pdftocairo keeps it.
  # lpadmin warns that printer drivers are deprecated; the queues work.
  for queue in "$@"; do
    lpadmin -p "$queue" -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo -E 2>/dev/null ||
      { stop "$dir"; die "lpadmin could not add $queue"; }
  done
  lpadmin -d "$1" || { stop "$dir"; die "lpadmin could not make $1 the default"; }

  setsid bash "$0" watch "$dir" "$PPID" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/watcher.pid"
  lpstat -d -v
}

usage="usage: $0 start DIR QUEUE... | stop DIR"
[ $# -ge 2 ] || die "$usage"
command=$1
dir=$(realpath -m "$2")
shift 2
case $command in
  start) start "$dir" "$@" ;;
  stop) [ $# -eq 0 ] || die "$usage"; stop "$dir" ;;
  watch) [ $# -eq 1 ] || die "$usage"; watch "$dir" "$1" ;;
  *) die "$usage" ;;
esac
