#!/bin/bash
# Installs what building and testing KeloSetup.exe need, and only what is
# missing, on Debian 12 (as root).  Quick when everything is present.
set -euo pipefail

packages=(
  cmake make g++ googletest                       # host build and tests
  clang libclang-rt-14-dev                        # fuzz targets: libFuzzer, AddressSanitizer, UBSan
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools   # Windows builds
  wine wine64 wine32:i386                         # running them (32-bit Wine where the kernel allows)
  xvfb x11-utils imagemagick                      # a display for the windows, screenshots
  strace                                          # tracing which files the installer opens
  osslsigncode openssl                            # Authenticode signing, and its test certificates
  time                                            # the processor time of a fuzzing campaign (scripts/fuzz.sh)
  locales                                         # the user locales of the scenarios
  fonts-ipafont-gothic fonts-nanum fonts-wqy-microhei   # Japanese, Korean, Chinese texts
  fonts-liberation fonts-wine                     # Arial (with its italic) and Wine's own fonts
)

# The user locales the scenarios run Wine under.  Wine takes the Windows
# locale from LC_ALL, but file names and arguments pass through the C
# library's character set, which is plain ASCII when the locale is not
# generated: a folder named in Cyrillic could then not be made at all.
locales=(en_US.UTF-8 ru_RU.UTF-8 de_DE.UTF-8 ja_JP.UTF-8 be_BY.UTF-8 uk_UA.UTF-8 bg_BG.UTF-8
         kk_KZ.UTF-8 zh_CN.UTF-8 ko_KR.UTF-8 fr_FR.UTF-8 it_IT.UTF-8 es_ES.UTF-8 pt_BR.UTF-8
         cs_CZ.UTF-8 pl_PL.UTF-8 sr_RS.UTF-8@cyrillic sr_RS.UTF-8@latin)
generate_locales() {
  local have name input
  have=$(locale -a 2>/dev/null)
  for name in "${locales[@]}"; do
    # locale -a spells them lower-case without the dash: ru_RU.utf8, sr_RS.utf8@latin
    printf '%s\n' "$have" | grep -qx "$(echo "$name" | sed 's/UTF-8/utf8/')" && continue
    [ "$(id -u)" -eq 0 ] || { echo "install-deps: locale $name missing; run this as root" >&2; return 1; }
    # the source is sr_RS (Cyrillic) or sr_RS@latin
    input=${name%%.*}; case $name in *@latin) input="$input@latin";; esac
    localedef -i "$input" -f UTF-8 "$name" 2>/dev/null || echo "install-deps: cannot generate $name" >&2
  done
}

# 32-bit programs on a kernel without 32-bit support: see i386-emulator.sh.
i386_programs() { bash "$(dirname "$0")/i386-emulator.sh"; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then generate_locales; i386_programs; exit; fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this as root" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
# 32-bit Wine comes from the i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
generate_locales
i386_programs
