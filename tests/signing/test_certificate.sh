# A throwaway code-signing certificate for the tests (sourced):
#   make_test_certificate DIR
# makes in DIR a root CA (ca.pem) and a code-signing certificate that it
# issued (signer.pem), with the signer's private key encrypted (signer.key)
# under the password in password.txt, and the same key unencrypted
# (signer-plain.key).  Both expire in two days; the CA's own key is thrown
# away.
make_test_certificate() {
  local dir=$1
  rm -rf "$dir" && mkdir -p "$dir" && chmod 700 "$dir" || return 1
  cat >"$dir/openssl.cnf" <<'CNF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Kelo Test Root
[ca]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
  # A password with a space and a shell character, as real ones have.
  printf 'test pass $%s\n' "$RANDOM$RANDOM" >"$dir/password.txt"
  (
    cd "$dir" &&
    openssl req -x509 -new -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
      -config openssl.cnf -extensions ca &&
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out signer-plain.key &&
    openssl pkey -in signer-plain.key -aes-256-cbc -passout file:password.txt -out signer.key &&
    openssl req -new -key signer-plain.key -subj "/CN=Kelo Test Signer" -out signer.csr &&
    openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
      -extfile openssl.cnf -extensions signer -out signer.pem &&
    rm -f ca.key ca.srl signer.csr
  ) >"$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log" >&2; return 1; }
}

# The password that the key was encrypted with.
test_password() { head -n 1 "$1/password.txt"; }
