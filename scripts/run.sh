#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the desktop.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing "${build_packages[@]}"
build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on: set DISPLAY (or WAYLAND_DISPLAY) and run again." >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && ! xdpyinfo >/dev/null 2>&1; then
  echo "Cannot open the display '$DISPLAY': is an X server running there and may we use it?" >&2
  exit 1
fi
exec "$root/build/app/tarmelova-sit"
