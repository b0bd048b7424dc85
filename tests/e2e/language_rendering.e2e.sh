#!/bin/bash
# Each shipped language module under its own locale: the system's ANSI code
# page reads the module's bytes as the module's code page, and the wizard's
# font (Arial of the module's LangCharSet) has a glyph for every character
# of the wizard's texts.  A screenshot of each is kept in $KELO_OUT/rendering.
# Korean and Chinese need a font on the Wine host (Debian: fonts-nanum,
# fonts-wqy-microhei; Japanese: fonts-ipafont-gothic).
set -u
. "$KELO_SOURCE/tests/rig/rig.sh"
rig_init "$KELO_RIG" && rig_up && rig_own_display || exit 1
trap rig_end_own_display EXIT
prefix=$(rig_new_prefix language_rendering) || exit 1
export WINEPREFIX="$prefix"
trap 'wineserver -k 2>/dev/null; rig_end_own_display' EXIT
payload=$(cd "$KELO_BIN/../payload" && pwd) || exit 1
out="$KELO_OUT/rendering"
mkdir -p "$out"

# the viewer in its own process, so that ending it ends its window
viewer_loader=$(rig_own_loader "$KELO_BIN/module_viewer.exe")
failures=0
while read -r file locale codepage; do
  module=$("$KELO_WINE" winepath -w "$payload/$file" 2>/dev/null)
  # The viewer says when its window is drawn; it is photographed then and
  # ended (it has printed its report before it showed the window; its own
  # limit of 120 s is only a backstop).
  LC_ALL=$locale "$viewer_loader" "$KELO_BIN/module_viewer.exe" "$module" --codepage "$codepage" \
    --seconds 120 >"$out/${file%.lng}.txt" 2>&1 &
  viewer=$!
  painted=no
  for i in $(seq 1 1200); do
    grep -q '^painted' "$out/${file%.lng}.txt" && { painted=yes; break; }
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.1
  done
  [ $painted = yes ] && import -window root -crop 580x650+0+0 "$out/${file%.lng}.png" 2>/dev/null
  kill "$viewer" 2>/dev/null
  wait "$viewer"
  report=$(tr -d '\r' <"$out/${file%.lng}.txt")
  if [ $painted = no ] || ! grep -q '^acp-reads-module yes$' <<<"$report" || ! grep -q '^missing-glyphs 0 of' <<<"$report"; then
    echo "FAIL $file under $locale (window painted: $painted):"; echo "$report"
    failures=$((failures + 1))
  else
    echo "ok   $file under $locale: $(grep '^font' <<<"$report")"
  fi
done <<'LIST'
english.lng en_US.UTF-8 1252
russian.lng ru_RU.UTF-8 1251
belarussian.lng be_BY.UTF-8 1251
bulgarian.lng bg_BG.UTF-8 1251
ukrainian.lng uk_UA.UTF-8 1251
serbian.lng sr_RS.UTF-8@cyrillic 1251
czech.lng cs_CZ.UTF-8 1250
polish.lng pl_PL.UTF-8 1250
french.lng fr_FR.UTF-8 1252
german.lng de_DE.UTF-8 1252
italian.lng it_IT.UTF-8 1252
spanish.lng es_ES.UTF-8 1252
portugues_br.lng pt_BR.UTF-8 1252
japanese.lng ja_JP.UTF-8 932
korean.lng ko_KR.UTF-8 949
Simplified_Chinese.lng zh_CN.UTF-8 936
LIST

exit $((failures > 0))
