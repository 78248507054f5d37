#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libegl-dev libglu1-mesa-dev libosmesa6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool ccache fonts-liberation2 fonts-dejavu-core
  python3 python3-ezdxf poppler-utils
  # Qt's own dialogs (file dialogs, standard buttons, print preview) in Turkish.
  qt6-translations-l10n
  # Trying the program under xvfb: input events and screenshots (xwd, then xwdtopnm | pnmtopng).
  xdotool x11-apps netpbm
  # A light window manager: the on-screen tests run the shell as a user meets it, and ask the
  # X server (xwininfo) whether it framed a window.
  openbox x11-utils
  # The ray tracer's benchmark measures against this library's rate on the same triangles.
  libembree-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
