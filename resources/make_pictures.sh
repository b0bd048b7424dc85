#!/bin/bash
# Draws the wizard's pictures with ImageMagick: the 64 x 64 brand bitmap and
# the two button glyphs, in the style of kelo.ico (a blue tile with a white
# K).  Each is drawn large, scaled down for smooth edges, laid on the button
# face colour and saved as a 256-colour bitmap whose background is magenta:
# the form draws the colour of the bottom-left pixel as transparent.
# Each picture is made for 100 %, 150 % and 200 % display scale (NAME.bmp,
# NAME_150.bmp, NAME_200.bmp), every one from the large drawing, so that no
# scale is an enlarged copy of a smaller one.  The icon, kelo.ico, holds the
# tile from 16 to 256 pixels (the 256 one for Explorer's large views).
#   bash resources/make_pictures.sh      (writes into resources/)
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

blue='#1F5FA8'
face='#F0F0F0'   # the usual button face colour, under the smoothed edges
key='#FF00FF'    # transparent

# flatten SHAPE.png SIZE OUT.bmp: keyed 256-colour bitmap from an RGBA shape
flatten() {
  local shape=$1 size=$2 out=$3
  convert "$shape" -resize "$size" "$work/small.png"
  convert "$work/small.png" -background "$face" -alpha remove "$work/flat.png"
  convert "$work/small.png" -alpha extract -threshold 0 "$work/mask.png"
  convert -size "$size" "xc:$key" "$work/flat.png" "$work/mask.png" -composite \
    +dither -colors 256 -type Palette "BMP3:$out"
}

# px LENGTH PERCENT: a length of the 100 % picture at that scale
px() { echo $(($1 * $2 / 100)); }

# name BASE PERCENT: the file of a picture at that scale
name() { if [ "$2" = 100 ]; then echo "$1.bmp"; else echo "$1_$2.bmp"; fi; }

# Brand: the tile of the icon.
convert -size 512x512 xc:none -fill "$blue" -draw "roundrectangle 16,16 495,495 80,80" \
  -fill white -font DejaVu-Sans-Bold -pointsize 380 -gravity center -annotate +6+4 K \
  "$work/brand.png"
for scale in 100 150 200; do
  s=$(px 64 $scale)
  flatten "$work/brand.png" "${s}x${s}" "$(name brand $scale)"
done

# The icon: the same tile with its own transparency, each size drawn from
# the large one; Windows stores the 256 one compressed (PNG).
for s in 16 20 24 32 40 48 64 256; do
  convert "$work/brand.png" -resize "${s}x${s}" -depth 8 "PNG32:$work/icon$s.png"
done
convert "$work"/icon{16,20,24,32,40,48,64,256}.png kelo.ico

# Cancel: a red disc with a white cross; beside it the disabled grey one.
cancel_disc() {  # FILL CROSS OUT
  convert -size 288x288 xc:none -fill "$1" -draw "circle 144,144 144,12" \
    -stroke "$2" -strokewidth 36 -draw "line 92,92 196,196" -draw "line 196,92 92,196" "$3"
}
cancel_disc '#C62828' white "$work/cancel.png"
cancel_disc '#A8A8A8' '#E6E6E6' "$work/cancel_off.png"
for scale in 100 150 200; do
  s=$(px 18 $scale)
  flatten "$work/cancel.png" "${s}x${s}" "$work/cancel.bmp"
  flatten "$work/cancel_off.png" "${s}x${s}" "$work/cancel_off.bmp"
  convert "$work/cancel.bmp" "$work/cancel_off.bmp" +append +dither -colors 256 -type Palette \
    "BMP3:$(name glyph_cancel $scale)"
done

# Next: a blue disc with a white arrow to the right.
convert -size 256x256 xc:none -fill "$blue" -draw "circle 128,128 128,10" \
  -fill white -draw "polygon 64,108 132,108 132,70 196,128 132,186 132,148 64,148" \
  "$work/next.png"
for scale in 100 150 200; do
  s=$(px 16 $scale)
  flatten "$work/next.png" "${s}x${s}" "$(name glyph_next $scale)"
done
