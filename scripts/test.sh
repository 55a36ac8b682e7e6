#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
# The print tests start a private CUPS scheduler of their own, whose queues
# write the printed pages into its own folder (see docs/testing.md).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

test_packages=(
  xvfb xauth xdotool imagemagick desktop-file-utils openbox
  cups cups-client cups-filters poppler-utils ghostscript librsvg2-bin
  # The measurement tests read the exported CSV files back with Python's
  # csv module, a reader apart from the writer.
  python3
  # The grid for an instant is also drawn under valgrind, whose long double
  # has 53 bits as on platforms without x87.
  valgrind
  # The Debian package is built, checked by lintian and appstreamcli, and
  # installed into a root of its own, where man shows its manual pages.
  lintian appstream man-db
  # The tools and the windows are tested on a Czech desktop too, whose
  # decimal sign is a comma: locales generates cs_CZ.UTF-8.
  locales
)

install_missing "${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"

# The Czech locale, generated once: the line in /etc/locale.gen, which the
# package lists commented out, and locale-gen.
if ! locale -a 2>/dev/null | grep -qx 'cs_CZ.utf8'; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" sed -i 's/^# *\(cs_CZ.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen
fi

build
cd "$root/build"
ctest --output-on-failure -j2
