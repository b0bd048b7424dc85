#!/bin/bash
# The signatures of the signed build (signed_build.sh):
#   verify_signed.sh OUT_DIR
# - osslsigncode accepts KeloSetup.exe and the uninstaller against the test
#   root, with SHA-256 and the product's name and web address, and refuses
#   them against the machine's own roots, which do not know that root;
# - the signature covers the payload: one byte changed in a data bank that
#   KeloSetup.exe carries fails the verification.
set -u
out=$1
keys=$out/keys tree=$out/tree
fails=0
check() { if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"; fails=$((fails + 1)); fi; }
contains() { case "$2" in *"$3"*) echo "ok: $1" ;; *) echo "FAIL: $1"; echo "   [$2] lacks [$3]"; fails=$((fails + 1)) ;; esac; }

for f in "$tree/bin/KeloSetup.exe" "$tree/payload/uninstall.exe"; do
  name=$(basename "$f")
  report=$(osslsigncode verify -CAfile "$keys/ca.pem" -in "$f" 2>&1)
  rc=$?
  echo "--- osslsigncode verify -CAfile ca.pem -in $name"
  printf '%s\n' "$report"
  check "$name: verified against the test root" "$rc" 0
  contains "$name: the signature verifies" "$report" "Signature verification: ok"
  check "$name: SHA-256" "$(grep -c 'Message digest algorithm *: SHA256' <<<"$report")" 2
  contains "$name: the product's name" "$report" "Text description: Kelo"
  contains "$name: the product's web address" "$report" "URL description: https://www.qs-software.com"
  contains "$name: signed by the test signer" "$report" "Subject: /CN=Kelo Test Signer"
  osslsigncode verify -CAfile /etc/ssl/certs/ca-certificates.crt -in "$f" >/dev/null 2>&1
  check "$name: refused against the machine's roots" "$?" 1
done

# One byte of the payload changed after signing: a byte in the middle of
# kena.3bs, found by its text inside the copy.
copy=$out/tampered.exe
cp "$tree/bin/KeloSetup.exe" "$copy"
start=$(LC_ALL=C grep -obUaF -m 1 'kena stand-in data bank of Kelo' "$copy" | head -n 1 | cut -d: -f1)
if [ -z "$start" ]; then
  echo "FAIL: kena.3bs not found in KeloSetup.exe"; fails=$((fails + 1))
else
  at=$((start + 4000000))
  byte=$(od -An -tu1 -j "$at" -N 1 "$copy" | tr -d ' ')
  printf "\\x$(printf '%02x' $((byte ^ 0x20)))" | dd of="$copy" bs=1 seek="$at" conv=notrunc 2>/dev/null
  check "the copy differs in one byte" "$(cmp -l "$tree/bin/KeloSetup.exe" "$copy" | wc -l)" 1
  report=$(osslsigncode verify -CAfile "$keys/ca.pem" -in "$copy" 2>&1)
  check "a changed payload byte fails the verification" "$?" 1
  contains "the digest no longer matches" "$report" "MISMATCH"
fi
rm -f "$copy"

# What the signature adds.
grep '^signing: signed' "$out/build.log"

[ $fails -eq 0 ] && echo "signatures: passed" || echo "signatures: $fails failed"
exit $fails
