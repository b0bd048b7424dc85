# The shipped KeloSetup.exe at 100 %, 150 % and 200 % display scale (the
# prefix's LogPixels set to 96, 144, 192 before the run): the wizard's and
# the progress window's client areas grow by the scale, and no text of the
# English, Russian, German and Japanese wizard is cut off.  Each run goes as
# far as the wizard (the progress window shows while the language modules
# are installed before it) and is cancelled there; the probe then shows the
# wizard with the modules that run installed.  Screenshots:
# $KELO_OUT/display-DPI-agreement.png and -options.png.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin display_scale

# client=W,H of a robot line
client_of() { printf '%s\n' "$1" | sed -n 's/.* client=\([0-9]*\),\([0-9]*\) .*/\1 \2/p' | head -n 1; }
# rect=LEFT,TOP,WIDTH,HEIGHT as a crop geometry
crop_of() {
  printf '%s\n' "$1" | sed -n 's/.* rect=\([-0-9]*\),\([-0-9]*\),\([0-9]*\),\([0-9]*\) .*/\3x\4+\1+\2/p' | head -n 1
}
shoot_form() {  # NAME ROBOT-LINE
  screenshot "$1"
  convert "$KELO_OUT/$1.png" -crop "$(crop_of "$2")" +repage "$KELO_OUT/$1.png"
}
# near WHAT ACTUAL EXPECTED: within two pixels
near() {
  if [ -n "$2" ] && [ "$2" -ge $(($3 - 2)) ] && [ "$2" -le $(($3 + 2)) ]; then echo "ok: $1 ($2)"
  else fail "$1: $2, expected $3 within two pixels"; fi
}

set_dpi() {
  reg_set 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"
  reg_set 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' LogPixels REG_DWORD "$1"
  # Wine reads the DPI when its processes start.
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  WINEPREFIX=$PREFIX wineserver -p </dev/null >/dev/null 2>&1
}

progress96=
for dpi in 96 144 192; do
  [ "$dpi" = 96 ] || e2e_reset
  set_dpi "$dpi"
  start_installer en_US.UTF-8
  # The progress window of the preparation: its size is read at once, as it
  # goes again when the modules are in.
  progress=$(robot wait --class PlainWindow --timeout 60000)
  wizard=$(robot wait --class TSetupForm --timeout 60000)
  [ -n "$wizard" ] || { fail "$dpi: the wizard did not appear"; finish 5; continue; }
  robot painted --class TSetupForm --timeout 10000 >/dev/null || fail "$dpi: the wizard was not painted"
  shoot_form "display-$dpi-agreement" "$wizard"
  read -r width height <<<"$(client_of "$wizard")"
  near "$dpi: the wizard's client width" "$width" $((553 * dpi / 96))
  near "$dpi: the wizard's client height" "$height" $((301 * dpi / 96))
  if [ -z "$progress" ]; then
    fail "$dpi: the progress window was not seen"
  else
    read -r pwidth pheight <<<"$(client_of "$progress")"
    if [ "$dpi" = 96 ]; then
      progress96="$pwidth $pheight"
      echo "ok: the progress window's client at 96 DPI is $pwidth x $pheight"
    elif [ -n "$progress96" ]; then
      read -r w96 h96 <<<"$progress96"
      near "$dpi: the progress window's client width" "$pwidth" $((w96 * dpi / 96))
      near "$dpi: the progress window's client height" "$pheight" $((h96 * dpi / 96))
    fi
  fi
  wizard_click $WIZ_LICENCE
  wizard_click $WIZ_NEXT
  options=$(robot painted --class TSetupForm --timeout 10000) || fail "$dpi: the options were not painted"
  shoot_form "display-$dpi-options" "$options"
  wizard_click $WIZ_CANCEL
  finish 30
  check "$dpi: cancelled" "$EXIT_CODE" 0

  # Every text whole, in four languages, at this DPI.
  # The probe's own exit code, not that of a filter after it.
  fit=$("$KELO_WINE" "$KELO_BIN/wizard_fit.exe" 'C:\Program Files\Kelo\' \
    english.lng russian.lng german.lng japanese.lng 2>&1); status=$?
  fit=$(printf '%s\n' "$fit" | tr -d '\r')
  printf '%s\n' "$fit"
  check "$dpi: no text is cut off (probe exit code)" "$status" 0
  check "$dpi: the probe's wizards are drawn for $dpi DPI" \
    "$(printf '%s\n' "$fit" | grep -c " dpi=$dpi ")" 4
done

e2e_end
