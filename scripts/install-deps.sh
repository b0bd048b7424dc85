#!/bin/bash
# Installs what building and testing KeloSetup.exe need, and only what is
# missing, on Debian 12 (as root).  Quick when everything is present.
set -euo pipefail

packages=(
  cmake make g++ googletest                       # host build and tests
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools   # Windows builds
  wine wine64 wine32:i386                         # running them (32-bit Wine where the kernel allows)
  xvfb x11-utils imagemagick                      # a display for the windows, screenshots
  strace                                          # tracing which files the installer opens
  fonts-ipafont-gothic fonts-nanum fonts-wqy-microhei   # Japanese, Korean, Chinese texts
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this as root" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
# 32-bit Wine comes from the i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
