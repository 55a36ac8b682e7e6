#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# the project in build/. Sourced by run.sh and test.sh with the list of
# packages they need.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages to build and run the program.
build_packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev qt6-translations-l10n
  libcups2-dev liberfa-dev libqpdf-dev tzdata
  libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
  fonts-dejavu-core x11-utils
  # JSON for the measurement files: reading them checks every field, so the
  # parser must report positions and keep the exact doubles.
  nlohmann-json3-dev
  # Pictures of the Sun: cfitsio reads FITS files (every BITPIX, scaling,
  # blanks, tile compression), libexiv2 the EXIF times of photos, and Qt's
  # image format plugins add TIFF to its PNG and JPEG readers. JPEGs are
  # decoded with libjpeg-turbo itself (the library under Qt's JPEG reader),
  # whose own interface says when a file is cut short.
  libcfitsio-dev libexiv2-dev libjpeg62-turbo-dev qt6-image-formats-plugins
  # The manual pages are made at build time from each program's --help and
  # --version by help2man, Debian's own tool for it.
  help2man
  # The observer's log: one SQLite database, read and written through
  # SQLite's own C library, so that its core and sun-log need no Qt.
  libsqlite3-dev
  # The SHA-256 a picture's measurement is kept under: Nettle's, which uses
  # the processor's SHA instructions where it has them (several times Qt's
  # own hash on a large FITS file) and is a small library of its own.
  nettle-dev
)

# Packages to make the Debian package (scripts/package.sh and its test):
# dpkg-shlibdeps (dpkg-dev) computes its dependencies, with `file` telling
# CPack which installed files are programs and libraries.
package_packages=(dpkg-dev file)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$root/build" -j"$(nproc)"
}
