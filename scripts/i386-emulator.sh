#!/bin/bash
# Makes 32-bit x86 programs runnable on a kernel that cannot run them itself
# (ia32 emulation switched off: an i386 execve fails with "Exec format
# error"), so that Wine's 32-bit loader, and with it the shipped 32-bit
# KeloSetup.exe, runs here.  Called by install-deps.sh as root, after Wine.
#
# The way: qemu's i386 user-mode emulator, registered in binfmt_misc for i386
# ELF files.  The emulator must be a recent one: Debian 12's own qemu-user
# (7.2) takes about 50 s to start a program under Wine, Debian 13's (10.0)
# about 0.3 s.  Debian 13 is not in this machine's apt sources, so its
# qemu-user package is fetched with apt through a sources list of its own,
# from the mirror the machine already uses, checked against Debian's archive
# keyring, and only its static qemu-i386 is unpacked.  Nothing of the
# machine's own apt configuration or packages changes.
#
# The registration is machine-wide and lasts until reboot; it is ours by its
# name, and an entry someone else made is never touched.  On a kernel that
# runs 32-bit code natively nothing is done.
set -euo pipefail

name=kelo-qemu-i386
dir=/usr/local/lib/kelo-qemu
emulator=$dir/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
loader=/usr/lib/wine/wine   # Debian's 32-bit Wine loader (wine32:i386)

say() { echo "i386-emulator: $*" >&2; }

[ -x "$loader" ] || { say "no 32-bit Wine loader at $loader"; exit 1; }

if [ ! -f "$binfmt/register" ]; then
  mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
fi

registered() { [ -f "$binfmt/$name" ] && grep -qx enabled "$binfmt/$name" && grep -q "interpreter $emulator" "$binfmt/$name"; }

if registered && [ -x "$emulator" ]; then exit 0; fi

# The kernel runs 32-bit programs itself: nothing to emulate.
if "$loader" --version >/dev/null 2>&1; then exit 0; fi

[ "$(id -u)" -eq 0 ] || { say "32-bit programs cannot run here; run install-deps.sh as root to set up the emulator"; exit 1; }
[ -f "$binfmt/register" ] || { say "binfmt_misc is not available, so 32-bit programs cannot run here"; exit 1; }

if [ ! -x "$emulator" ]; then
  # The mirror: the first URIs of the machine's Debian source (not security).
  mirror=$(grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' |
           grep -v -e security -e '^$' | grep '/debian/\?$' | head -1 || true)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $2 !~ /security/ && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || { say "no Debian mirror found in the apt configuration"; exit 1; }
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
  echo "deb [signed-by=$keyring] $mirror trixie main" >"$work/sources.list"
  apt_own=(-q -o Dir::Etc::sourcelist="$work/sources.list" -o Dir::Etc::sourceparts=/dev/null
           -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
           -o Acquire::Check-Valid-Until=false -o APT::Architectures=amd64
           -o APT::Sandbox::User=root)
  say "fetching Debian 13's qemu-user from $mirror"
  apt-get "${apt_own[@]}" update >/dev/null
  (cd "$work" && apt-get "${apt_own[@]}" download qemu-user >/dev/null)
  dpkg-deb -x "$work"/qemu-user_*.deb "$work/x"
  mkdir -p "$dir"
  install -m 0755 "$work/x/usr/bin/qemu-i386" "$emulator.new"
  mv "$emulator.new" "$emulator"
fi

# Our old entry (an earlier emulator path, or disabled) goes; nobody else's.
[ -f "$binfmt/$name" ] && echo -1 >"$binfmt/$name"
# i386 ELF executables and shared objects; F opens the emulator now, so it
# works inside any mount namespace or chroot later on.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":$name:M::$magic:$mask:$emulator:F" >"$binfmt/register"
if ! "$loader" --version >/dev/null 2>&1; then
  say "32-bit Wine still does not start under $emulator"; exit 1
fi
say "32-bit programs run under $emulator"
