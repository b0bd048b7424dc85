#!/bin/bash
# The two build-time steps of cmake/sign.sh on their own, on a copy of a small
# built program:
#   signing_steps.sh SIGN_SH PROGRAM.exe WORK_DIR
# - reading the settings: unsigned without them, said once; refused when
#   half given or unusable; the record of them changes only when they do;
# - signing: with the password from a file, from the environment, or none;
#   a wrong or missing password and an unreachable timestamp server fail
#   the step at once and leave no program behind.
set -u
sign_sh=$1 program=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/test_certificate.sh"
fails=0
check() { if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"; fails=$((fails + 1)); fi; }
contains() { case "$2" in *"$3"*) echo "ok: $1" ;; *) echo "FAIL: $1"; echo "   [$2] lacks [$3]"; fails=$((fails + 1)) ;; esac; }

rm -rf "$work" && mkdir -p "$work" || exit 1
keys=$work/keys
make_test_certificate "$keys" || { echo "FAIL: no test certificate"; exit 1; }
password=$(test_password "$keys")
stamp=$work/settings

# Runs a step with exactly the signing settings given (NAME=VALUE...), none
# inherited; sets rc and out.
step() {
  local settings=() a
  while [ "$1" != -- ]; do settings+=("$1"); shift; done; shift
  out=$(env -u KELO_SIGN_CERT -u KELO_SIGN_KEY -u KELO_SIGN_PASS_FILE -u KELO_SIGN_PASS \
            -u KELO_SIGN_TIMESTAMP "${settings[@]}" timeout 120 bash "$sign_sh" "$@" 2>&1)
  rc=$?
}
config() { step "$@" -- config "$stamp"; }  # config [NAME=VALUE...]

# -- Reading the settings -----------------------------------------------------
config
check "no settings: the step succeeds" "$rc" 0
check "no settings: said once" "$(grep -c 'not signed' <<<"$out")" 1
check "no settings: recorded as unsigned" "$(grep -c '^sign_enabled=0$' "$stamp")" 1
cp "$program" "$work/plain.exe"
step -- sign "$stamp" "$work/plain.exe" Kelo https://example.invalid
check "no settings: the program is left as linked" "$rc:$(cmp -s "$program" "$work/plain.exe" && echo same)" 0:same

# settings, separated by ";" | what the refusal says
refusals=(
  "KELO_SIGN_CERT=$keys/signer.pem|KELO_SIGN_KEY is not"
  "KELO_SIGN_KEY=$keys/signer.key|KELO_SIGN_CERT is not"
  "KELO_SIGN_CERT=keys/signer.pem;KELO_SIGN_KEY=$keys/signer.key|KELO_SIGN_CERT must be an absolute path"
  "KELO_SIGN_CERT=$keys/signer.pem;KELO_SIGN_KEY=$keys/missing.key|KELO_SIGN_KEY names no readable file"
  "KELO_SIGN_CERT=$keys/signer.pem;KELO_SIGN_KEY=$keys/signer.key;KELO_SIGN_PASS_FILE=$keys|KELO_SIGN_PASS_FILE names no readable file"
  "KELO_SIGN_CERT=$keys/signer.pem;KELO_SIGN_KEY=$keys/signer.key;KELO_SIGN_PASS_FILE=$keys/password.txt;KELO_SIGN_PASS=x|give the password one way"
)
for row in "${refusals[@]}"; do
  IFS=';' read -r -a settings <<<"${row%|*}"
  config "${settings[@]}"
  check "refused: ${row%|*}" "$rc" 1
  contains "refusal says why: ${row#*|}" "$out" "${row#*|}"
done

good=(KELO_SIGN_CERT=$keys/signer.pem KELO_SIGN_KEY=$keys/signer.key KELO_SIGN_PASS_FILE=$keys/password.txt)
config "${good[@]}"
check "settings given: accepted" "$rc" 0
check "settings given: not said to be unsigned" "$(grep -c 'not signed' <<<"$out")" 0
check "the record holds no password" "$(grep -cF -- "$password" "$stamp")" 0
# The record changes only when the settings do: a change links and signs again.
before=$(stat -c %y "$stamp")
sleep 0.05; config "${good[@]}"
check "the same settings: the record is not rewritten" "$(stat -c %y "$stamp")" "$before"
sleep 0.05; config "${good[@]}" KELO_SIGN_TIMESTAMP=http://127.0.0.1:9/
check "other settings: the record is rewritten" "$([ "$(stat -c %y "$stamp")" != "$before" ] && echo yes)" yes

# -- Signing ----------------------------------------------------------------
# case | settings beside the certificate and the key, separated by ";" |
# signed (1) or refused (0) | what the output says
cases=(
  "password file|KELO_SIGN_PASS_FILE=$keys/password.txt|1|signed case.exe, SHA-256: $(stat -c %s "$program") -> "
  "password in the environment|KELO_SIGN_PASS=$password|1|signed case.exe, SHA-256: "
  "key without a password|KELO_SIGN_KEY=$keys/signer-plain.key|1|signed case.exe, SHA-256: "
  "wrong password|KELO_SIGN_PASS=wrong|0|Wrong password?"
  "no password for an encrypted key||0|Wrong password?"
  "timestamp server unreachable|KELO_SIGN_PASS_FILE=$keys/password.txt;KELO_SIGN_TIMESTAMP=http://127.0.0.1:9/|0|timestamping failed"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name extra signed says <<<"$row"
  IFS=';' read -r -a settings <<<"$extra"
  config KELO_SIGN_CERT=$keys/signer.pem KELO_SIGN_KEY=$keys/signer.key "${settings[@]}"
  cp "$program" "$work/case.exe"
  # The environment's password reaches the signing step as it would in a build.
  step "${settings[@]}" -- sign "$stamp" "$work/case.exe" Kelo https://example.invalid
  if [ "$signed" = 1 ]; then
    check "$name: signs" "$rc" 0
    osslsigncode verify -CAfile "$keys/ca.pem" -in "$work/case.exe" >/dev/null 2>&1
    check "$name: the signature verifies" "$?" 0
  else
    check "$name: fails the step" "$([ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] && echo failed)" failed
    check "$name: leaves no program" "$([ -e "$work/case.exe" ] && echo present)" ""
    check "$name: no part-signed copy" "$(ls "$work" | grep -c 'signing')" 0
    contains "$name: says the program was removed" "$out" "the unsigned file was removed"
  fi
  contains "$name: output" "$out" "$says"
  check "$name: the output holds no password" "$(grep -cF -- "$password" <<<"$out")" 0
done

[ $fails -eq 0 ] && echo "signing steps: passed" || echo "signing steps: $fails failed"
exit $fails
