#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
# The print tests start a private CUPS scheduler of their own under build/;
# cups-pdf writes their pages into $HOME/PDF.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

test_packages=(
  xvfb xauth xdotool imagemagick desktop-file-utils
  cups cups-client printer-driver-cups-pdf poppler-utils ghostscript librsvg2-bin
)

install_missing "${build_packages[@]}" "${test_packages[@]}"
build
cd "$root/build"
ctest --output-on-failure -j2
