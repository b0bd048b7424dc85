#!/bin/bash
# Authenticode signing of the programs we ship, at build time, with
# osslsigncode.  Two commands, run by the build (cmake/signing.cmake):
#
#   sign.sh config STAMP
#       Reads the signing settings from the environment, checks them and
#       records them in STAMP (rewritten only when they change, so that a
#       change signs the programs again).  Without a certificate it says once
#       that the build is unsigned.
#   sign.sh sign STAMP FILE DESCRIPTION URL
#       Signs FILE in place with the settings recorded in STAMP, or leaves it
#       as it is when the build is unsigned; the unsigned bytes are kept as
#       FILE.unsigned.  When signing fails, FILE is
#       removed, so that no unsigned program passes for a signed one and the
#       next build links and signs it again.
#
# The environment:
#   KELO_SIGN_CERT       the code-signing certificate (PEM or DER), with its
#                        chain when there is one; absolute path
#   KELO_SIGN_KEY        its private key (PEM or DER); absolute path
#   KELO_SIGN_PASS_FILE  a file that holds the key's password (a final line
#                        break is ignored)
#   KELO_SIGN_PASS       or the password itself
#   KELO_SIGN_TIMESTAMP  an RFC 3161 timestamp server's URL (optional)
#
# The password never reaches a command line, the build log or STAMP:
# osslsigncode reads it from the file or from a pipe.
set -uo pipefail

die() { echo "signing: $*" >&2; exit 1; }

config() {
  local stamp=$1
  local cert=${KELO_SIGN_CERT:-} key=${KELO_SIGN_KEY:-}
  local pass_file=${KELO_SIGN_PASS_FILE:-} timestamp=${KELO_SIGN_TIMESTAMP:-}
  local content
  if [ -z "$cert" ] && [ -z "$key" ]; then
    echo "signing: KELO_SIGN_CERT and KELO_SIGN_KEY are not set: the programs are not signed"
    content="sign_enabled=0"
  else
    [ -n "$cert" ] || die "KELO_SIGN_KEY is set but KELO_SIGN_CERT is not: set both to sign, or neither"
    [ -n "$key" ] || die "KELO_SIGN_CERT is set but KELO_SIGN_KEY is not: set both to sign, or neither"
    if [ -n "$pass_file" ] && [ -n "${KELO_SIGN_PASS:-}" ]; then
      die "both KELO_SIGN_PASS_FILE and KELO_SIGN_PASS are set: give the password one way"
    fi
    local name path
    for name in KELO_SIGN_CERT KELO_SIGN_KEY KELO_SIGN_PASS_FILE; do
      path=${!name:-}
      [ -n "$path" ] || continue
      # The build runs in its own folders: a relative path would name
      # something else there than where it was set.
      case $path in /*) ;; *) die "$name must be an absolute path: $path" ;; esac
      [ -f "$path" ] && [ -r "$path" ] || die "$name names no readable file: $path"
    done
    command -v osslsigncode >/dev/null || die "osslsigncode is not installed"
    # Replacing the certificate or the key in place signs again too: the
    # stamp holds the certificate's digest and the key file's date and size
    # (never anything of the key's contents).
    content=$(printf 'sign_enabled=1\nsign_cert=%q\nsign_key=%q\nsign_pass_file=%q\nsign_timestamp=%q\n# %s %s\n' \
      "$cert" "$key" "$pass_file" "$timestamp" \
      "$(sha256sum <"$cert" | cut -d' ' -f1)" "$(stat -c '%Y.%s' "$key")")
    echo "signing: with $cert${timestamp:+, timestamped by $timestamp}"
  fi
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$content" ]; then
    printf '%s\n' "$content" >"$stamp.new" && mv "$stamp.new" "$stamp"
  fi
}

sign() {
  local stamp=$1 file=$2 description=$3 url=$4
  local sign_enabled=0 sign_cert sign_key sign_pass_file sign_timestamp
  [ -f "$stamp" ] || die "no signing settings in $stamp"
  . "$stamp"
  [ "$sign_enabled" = 1 ] || exit 0

  local args=(sign -certs "$sign_cert" -key "$sign_key" -h sha256 -n "$description" -i "$url")
  [ -n "$sign_timestamp" ] && args+=(-ts "$sign_timestamp")
  local out="$file.signing" log="$file.signing.log" rc before
  before=$(stat -c %s "$file") || die "no file $file"
  rm -f "$out"
  # setsid: without a controlling terminal OpenSSL cannot stop the build to
  # ask for a password that is missing or wrong; it fails instead.
  if [ -n "$sign_pass_file" ]; then
    setsid -w osslsigncode "${args[@]}" -readpass "$sign_pass_file" -in "$file" -out "$out" \
      </dev/null >"$log" 2>&1
  elif [ -n "${KELO_SIGN_PASS+set}" ]; then
    # printf is a shell builtin: the password goes into the pipe, not into
    # any program's arguments.
    setsid -w osslsigncode "${args[@]}" -readpass - -in "$file" -out "$out" \
      < <(printf '%s\n' "$KELO_SIGN_PASS") >"$log" 2>&1
  else
    setsid -w osslsigncode "${args[@]}" -in "$file" -out "$out" </dev/null >"$log" 2>&1
  fi
  rc=$?
  if [ $rc -ne 0 ] || [ ! -s "$out" ]; then
    cat "$log" >&2
    rm -f "$out" "$log" "$file" "$file.unsigned"
    die "could not sign $file (osslsigncode exit code $rc); the unsigned file was removed"
  fi
  rm -f "$log"
  # The unsigned program stays beside the signed one, so that a release can
  # show that removing the signature gives its bytes back.
  ln -f "$file" "$file.unsigned" || die "could not keep the unsigned $file"
  chmod --reference="$file" "$out" && mv "$out" "$file" || die "could not replace $file"
  echo "signing: signed $(basename "$file"), SHA-256${sign_timestamp:+, timestamped}: $before -> $(stat -c %s "$file") bytes"
}

case ${1:-} in
  config) [ $# -eq 2 ] || die "usage: sign.sh config STAMP"; config "$2" ;;
  sign) [ $# -eq 5 ] || die "usage: sign.sh sign STAMP FILE DESCRIPTION URL"; sign "$2" "$3" "$4" "$5" ;;
  *) die "usage: sign.sh config STAMP | sign STAMP FILE DESCRIPTION URL" ;;
esac
