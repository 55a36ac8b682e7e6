#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
# The print tests start a private CUPS scheduler of their own, whose queues
# write the printed pages into its own folder (see the README's Tests).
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
)

install_missing "${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
build
cd "$root/build"
ctest --output-on-failure -j2
