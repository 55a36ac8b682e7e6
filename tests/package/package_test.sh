#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from the tested build
# (which it does not build again), checked by lintian, installed with dpkg
# into a root of its own whose package database holds the host's packages
# that it depends on (their files are the host's), used there, and removed.
#
# usage: package_test.sh CPACK_CONFIG SUN_PICTURE PROGRAM...
#   CPACK_CONFIG  the build's CPackConfig.cmake
#   SUN_PICTURE   the sun-picture executable, which writes a photo of the Sun
#   PROGRAM...    the names of the programs the package must install in
#                 /usr/bin: the program and every tool
#
# Checks that the package
# - passes lintian without an error (its warnings are printed);
# - installs with `dpkg -i`, its dependencies met by what the host has;
# - holds every program, the module, the desktop entry, the icon at every
#   size of the hicolor theme, valid AppStream metainfo and a manual page
#   for every program, which man renders with every option and output line
#   of the program's --help;
# - gives every installed program's --version as the package's version;
# - opens a photo in the window "Snímek Slunce" when started by the desktop
#   entry's Exec line, in an X server of its own, through the installed
#   module rather than the build's;
# - leaves nothing behind when it is purged.
#
# Installing with dpkg needs root: as another user the test is skipped
# (status 77). Needs cpack, dpkg, lintian, appstreamcli (appstream),
# desktop-file-validate (desktop-file-utils), man (man-db), xdotool, and
# what x_session.sh needs.
set -euo pipefail

readonly timeout_s=600
if [ $# -lt 3 ]; then
  echo "usage: $0 CPACK_CONFIG SUN_PICTURE PROGRAM..." >&2
  exit 2
fi
readonly cpack_config=$1 maker=$2
shift 2
readonly programs=("$@")

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: dpkg installs the package into a root of its own only as root"
  exit 77
fi
command -v dpkg >/dev/null || { echo "SKIP: no dpkg: not a Debian system"; exit 77; }

source "$(dirname "$0")/../smoke/x_session.sh"
for tool in cpack lintian appstreamcli desktop-file-validate man xdotool identify; do
  command -v "$tool" >/dev/null || die "$tool is not installed"
done

# ---- The package, from the build as it is

cpack --config "$cpack_config" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; die "cpack failed"; }
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "cpack made no package, or more than one: ${debs[*]}"
deb=${debs[0]}
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "${package}_${version}_$(dpkg --print-architecture).deb" ] ||
  die "the package is named $(basename "$deb")"
echo "made $(basename "$deb")"

# lintian exits non-zero on errors alone; what it says besides is shown.
if ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  die "lintian reports errors"
fi
grep -v '^running with root privileges' "$work/lintian.log" || true
echo "lintian: no error"

# ---- Installed into a root of its own

# Its database holds, for each package this one depends on, the host's
# record of it, and no files: the installed programs run on the host's
# libraries, and dpkg checks the dependencies against the host's versions.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
IFS=, read -ra depends <<<"$(dpkg-deb -f "$deb" Depends)"
for dependency in "${depends[@]}"; do
  # The first of the alternatives that the host has.
  IFS='|' read -ra alternatives <<<"$dependency"
  found=
  for alternative in "${alternatives[@]}"; do
    name=$(sed 's/^ *//; s/[ (].*//' <<<"$alternative")
    if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
      found=$name
      break
    fi
  done
  [ -n "$found" ] || die "the host has none of \"$dependency\", which the package depends on"
  { dpkg-query -s "$found"; echo; } >>"$admin/status"
  : >"$admin/info/$(dpkg-query -W -f='${binary:Package}' "$found").list"
done

dpkg --root="$root" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; die "dpkg -i failed"; }
dpkg --root="$root" -L "$package" | sort >"$work/files"
echo "installed: $(wc -l <"$work/files") files and folders"

problems=()
has() { grep -qxF "$1" "$work/files"; }
for program in "${programs[@]}"; do
  has "/usr/bin/$program" || problems+=("/usr/bin/$program is missing")
done
for module in tarmelova-printing tarmelova-pdf tarmelova-photo-time; do
  has "/usr/lib/tarmelova-sit/modules/$module.so" || problems+=("the module $module is missing")
done
entry=/usr/share/applications/tarmelova-sit.desktop
has "$entry" || problems+=("$entry is missing")
has /usr/share/icons/hicolor/scalable/apps/tarmelova-sit.svg || problems+=("the scalable icon is missing")
# Every size the hicolor theme has for applications, each a PNG of its size.
for size in 16 22 24 32 36 48 64 72 96 128 192 256 512; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/tarmelova-sit.png
  if ! has "$icon"; then
    problems+=("$icon is missing")
  elif [ "$(identify -format '%m %wx%h' "$root$icon")" != "PNG ${size}x${size}" ]; then
    problems+=("$icon is $(identify -format '%m %wx%h' "$root$icon")")
  fi
done
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files" || true)
if [ -z "$metainfo" ]; then
  problems+=("no AppStream metainfo in /usr/share/metainfo")
elif ! appstreamcli validate --no-net "$root$metainfo" >"$work/appstream.log" 2>&1; then
  problems+=("appstreamcli validate: $(cat "$work/appstream.log")")
fi
if has "$entry"; then
  out=$(desktop-file-validate "$root$entry" 2>&1) || problems+=("desktop-file-validate: $out")
  grep -q '^MimeType=.*image/jpeg;' "$root$entry" || problems+=("the desktop entry does not take JPEG pictures")
fi

# Every program in /usr/bin answers --version with the package's version,
# and has a manual page that man renders, naming every option and output
# line of its --help: each line of the help that begins a term (two spaces,
# then no space) begins with a word that the page has; the "or:" of the
# usage's second form is not one.
export MANWIDTH=200 MANPAGER=cat LC_ALL=C.UTF-8
while read -r path; do
  [ -f "$root$path" ] || continue
  name=$(basename "$path")
  line=$("$root$path" --version 2>&1) || problems+=("$name --version failed: $line")
  if [ "$line" != "$name $version" ] && [ "$line" != "$name ($package) $version" ]; then
    problems+=("$name --version printed \"$line\", expected the version $version")
  fi
  page=$root/usr/share/man/man1/$name.1.gz
  if ! has "/usr/share/man/man1/$name.1.gz"; then
    problems+=("$name has no manual page")
    continue
  fi
  man -l "$page" >"$work/$name.man" 2>"$work/$name.man-errors" || problems+=("man -l $page failed")
  [ -s "$work/$name.man-errors" ] && problems+=("man -l $page warns: $(cat "$work/$name.man-errors")")
  "$root$path" --help | sed -n '/^  or:/d; s/^  \([^ ][^ ,]*\).*/\1/p' | while read -r term; do
    grep -qF -- "$term" "$work/$name.man" || echo "$term"
  done >"$work/$name.missing"
  [ -s "$work/$name.missing" ] && problems+=("the manual page of $name lacks: $(tr '\n' ' ' <"$work/$name.missing")")
done < <(grep '^/usr/bin/' "$work/files")
# man finds a page by the program's name where its folder is on the manual
# path.
man -M "$root/usr/share/man" sun-measure >"$work/by-name.man" 2>&1 || problems+=("man sun-measure failed")
grep -q 'sun-measure' "$work/by-name.man" || problems+=("man sun-measure shows no page")
echo "versions and manual pages checked"

# ---- The desktop entry's Exec line, with a photo

"$maker" "$work/sun.jpg" 1200 900 610.5 440.25 380 "2015:03:06 10:30:00" || die "the photo was not written"
exec_line=$(sed -n 's/^Exec=//p' "$root$entry")
command=()
for field in $exec_line; do
  case $field in
    %f | %F | %u | %U) command+=("$work/sun.jpg") ;;
    %*) ;;
    *) command+=("$field") ;;
  esac
done
echo "starting: ${command[*]}"
start_x_server
start_program "${command[0]}" PATH="$root/usr/bin:$PATH" TZ=Europe/Prague XDG_DATA_HOME="$work/data" \
  -- "${command[@]:1}"
until xdotool search --name 'sun\.jpg' >/dev/null 2>&1; do
  kill -0 "$app_pid" 2>/dev/null || die "the program exited before its picture's window opened"
  before_deadline || die "no window of sun.jpg opened within ${timeout_s}s"
  sleep 0.2
done
echo "the window of the picture opened: $(xdotool search --name 'sun\.jpg' getwindowname)"
[ "$(readlink "/proc/$app_pid/exe")" = "$root/usr/bin/tarmelova-sit" ] ||
  problems+=("the program started is $(readlink "/proc/$app_pid/exe"), not the installed one")
# A photo's time is read by the module of photo times, loaded from where the
# package put it.
grep -qF "$root/usr/lib/tarmelova-sit/modules/tarmelova-photo-time.so" "/proc/$app_pid/maps" ||
  problems+=("the program did not load the installed module: $(grep -o '/[^ ]*tarmelova-[a-z-]*\.so' "/proc/$app_pid/maps" | sort -u)")
stop "$app_pid"
app_pid=

# ---- Purged, it leaves nothing

dpkg --root="$root" --purge "$package" >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; die "dpkg --purge failed"; }
dpkg --root="$root" -L "$package" >/dev/null 2>&1 && problems+=("dpkg still lists the package's files")
while read -r path; do
  [ -e "$root$path" ] && problems+=("$path is left after the package was purged")
done <"$work/files"
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
  -not -path './var/lib/dpkg/*')
[ -z "$left" ] && echo "purged: nothing left" || problems+=("left after the purge: $left")

if [ ${#problems[@]} -gt 0 ]; then
  printf '  %s\n' "${problems[@]}" >&2
  die "${#problems[@]} problems with the package"
fi
echo "the package installs, works and leaves nothing behind"
