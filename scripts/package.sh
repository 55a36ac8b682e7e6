#!/usr/bin/env bash
# Builds the Debian package build/tarmelova-sit_VERSION_ARCH.deb: installs
# what is missing, configures and builds the project in build/ where that is
# not done yet (a build that is up to date is only checked), and lets CPack
# install it into a package (see packaging/CMakeLists.txt). Install the
# package with `apt install ./build/tarmelova-sit_*.deb`.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing "${build_packages[@]}" "${package_packages[@]}"
build
cd "$root/build"
rm -f tarmelova-sit_*.deb
cpack -G DEB
package=$(ls tarmelova-sit_*.deb)
echo "The package: $root/build/$package"
