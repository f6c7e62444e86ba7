#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo window need, when missing.
# Usage: scripts/install-deps.sh [build|test|run|shot|package]...
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev libgtest-dev libbenchmark-dev libpng-dev
  libadplug-dev libsndfile1-dev libpugixml-dev libzstd-dev zlib1g-dev libsoxr-dev)
for what in "$@"; do
  case "$what" in
    # The install checks validate the desktop entry, the AppStream metadata and the manual page,
    # and make the Debian package (dpkg-shlibdeps of dpkg-dev; cpack finds executables with file).
    # Unpacked maps are checked against Tiled itself, edited images against Pillow and ImageMagick.
    test) packages+=(clang libclang-rt-14-dev desktop-file-utils appstream man-db file dpkg-dev strace xvfb xauth xdotool
      tiled imagemagick python3-pil) ;;
    package) packages+=(file dpkg-dev) ;;
    run) packages+=(fonts-dejavu-core) ;;
    shot) packages+=(xvfb xauth xdotool imagemagick x11-utils fonts-dejavu-core) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "Missing packages: ${missing[*]} (install them with your system's package manager)" >&2
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
