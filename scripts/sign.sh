#!/usr/bin/env bash
# Signs tolmarin.exe with an Authenticode signature, or checks a signature.
#
#   scripts/sign.sh [--timestamp URL] CERTIFICATE.pfx EXE
#       Signs EXE in place (SHA-256, the product's name as the signature's
#       description, which the consent prompt shows as the program's name).
#       The pfx file's password comes from TOLMARIN_SIGN_PASSWORD, or is
#       asked for on the terminal; it is never an argument of any process.
#       --timestamp adds an RFC 3161 time stamp from that server, so that the
#       signature stays valid after the certificate expires. EXE is replaced
#       only by a signed copy that verifies; an EXE signed already is refused
#       (osslsigncode remove-signature takes a signature off).
#
#   scripts/sign.sh --verify EXE [CERTIFICATE.pem]
#       Checks that EXE carries a signature and that it is intact: the bytes
#       are those that were signed, signed with the key of the certificate
#       inside the signature. Given a certificate, also that this certificate
#       is the one that signed. Whether a user's Windows trusts the signer is
#       not checked: that needs a certificate from an authority Windows
#       trusts, and Windows decides it.
#
# Exit codes: 0 done or intact; 1 not signed, signature broken, another
# signer, or signing failed; 2 the command line or a file is wrong.
set -euo pipefail

usage() {
  echo "usage: scripts/sign.sh [--timestamp URL] CERTIFICATE.pfx EXE" >&2
  echo "       scripts/sign.sh --verify EXE [CERTIFICATE.pem]" >&2
  exit 2
}

fail() {
  echo "sign.sh: $*" >&2
  exit "${code:-1}"
}

command -v osslsigncode >/dev/null || code=2 fail "osslsigncode not found (scripts/install-deps.sh installs it)"
command -v openssl >/dev/null || code=2 fail "openssl not found (scripts/install-deps.sh installs it)"

# Temporary folders, removed on exit.
temporary=()
cleanup() { [ ${#temporary[@]} -eq 0 ] || rm -rf "${temporary[@]}"; }
trap cleanup EXIT

# verify EXE [CERTIFICATE] [MORE_ANCHORS]
# The certificates a verification may chain to: the certificates the
# signature carries (a self-signed one, or a chain with its root), the
# system's authorities, and those the caller gave (the signer's first, then
# its chain, if any). Trusting what the signature carries makes this a check
# of integrity, not of who the signer is: the given certificate's hash,
# compared with the signer's, is what names the signer.
verify() {
  local exe=$1 certificate=${2:-} more=${3:-}
  [ -f "$exe" ] || code=2 fail "$exe: no such file"
  [ -z "$certificate" ] || [ -f "$certificate" ] || code=2 fail "$certificate: no such file"
  if [ -n "$certificate" ] && ! openssl x509 -in "$certificate" -noout 2>/dev/null; then
    code=2 fail "$certificate: not a PEM certificate"
  fi
  local folder
  folder=$(mktemp -d)
  temporary+=("$folder")
  if ! osslsigncode extract-signature -pem -in "$exe" -out "$folder/signature.pem" >/dev/null 2>&1; then
    fail "$exe: not signed"
  fi
  local anchors=$folder/anchors.pem
  openssl pkcs7 -in "$folder/signature.pem" -print_certs -out "$anchors" 2>/dev/null ||
    fail "$exe: the signature cannot be read"
  [ ! -f /etc/ssl/certs/ca-certificates.crt ] || cat /etc/ssl/certs/ca-certificates.crt >>"$anchors"
  [ -z "$more" ] || cat "$more" >>"$anchors"
  local options=(-CAfile "$anchors" -TSA-CAfile "$anchors")
  if [ -n "$certificate" ]; then
    cat "$certificate" >>"$anchors"
    local hash
    hash=$(openssl x509 -in "$certificate" -outform DER | sha256sum | cut -d' ' -f1)
    options+=(-require-leaf-hash "sha256:$hash")
  fi
  # Revocation lists would be fetched from the network; revocation is for
  # the user's Windows to check.
  local help
  help=$(osslsigncode verify --help 2>&1 || true)
  if [[ $help == *-ignore-cdp* ]]; then
    options+=(-ignore-cdp)
  fi
  local output=$folder/verify.txt status=0
  osslsigncode verify -in "$exe" "${options[@]}" >"$output" 2>&1 || status=$?
  local signer current calculated
  signer=$(sed -n 's/^[[:space:]]*Subject: *//p' "$output" | head -n 1)
  current=$(sed -n 's/^Current message digest *: *\([0-9A-Fa-f]*\).*/\1/p' "$output" | head -n 1)
  calculated=$(sed -n 's/^Calculated message digest *: *\([0-9A-Fa-f]*\).*/\1/p' "$output" | head -n 1)
  if [ "$status" -eq 0 ] && grep -q '^Succeeded' "$output"; then
    if [ -n "$certificate" ]; then
      echo "$exe: signature intact, signed by $certificate ($signer)"
    else
      echo "$exe: signature intact, signed by $signer (not compared with a certificate)"
    fi
    return 0
  fi
  grep -E 'message digest|Leaf hash|Signature verification|[Ee]rror|^Failed' "$output" >&2 || cat "$output" >&2
  if [ -z "$current" ] || [ "$current" != "$calculated" ]; then
    fail "$exe: the signature is broken: the file is not what was signed"
  elif grep -q 'Leaf hash match: failed' "$output"; then
    fail "$exe: signed by $signer, not by $certificate"
  fi
  fail "$exe: the bytes are those signed, but the signature does not check out against the signer's" \
    "certificate chain (signed by $signer; give the signer's certificate with its chain)"
}

# The product's name, from the header its version information and
# uninstall entry take it from.
product_name() {
  local header
  header="$(dirname "$0")/../src/registry/product_identity.h"
  sed -n 's/^#define TOLMARIN_PRODUCT_NAME "\(.*\)"$/\1/p' "$header" 2>/dev/null
}

sign() {
  local pfx=$1 exe=$2 timestamp=$3
  [ -f "$pfx" ] || code=2 fail "$pfx: no such file"
  [ -f "$exe" ] || code=2 fail "$exe: no such file"
  # Beside EXE, so that the signed copy takes its place with a rename.
  local work
  work=$(mktemp -d "$(dirname "$exe")/.sign.XXXXXX")
  temporary+=("$work")
  if osslsigncode extract-signature -pem -in "$exe" -out "$work/present.pem" >/dev/null 2>&1; then
    code=2 fail "$exe: signed already; remove its signature first (osslsigncode remove-signature)"
  fi
  local name
  name=$(product_name)
  [ -n "$name" ] || code=2 fail "the product's name was not found in src/registry/product_identity.h"

  local password
  if [ -n "${TOLMARIN_SIGN_PASSWORD+set}" ]; then
    password=$TOLMARIN_SIGN_PASSWORD
    unset TOLMARIN_SIGN_PASSWORD
  elif { : </dev/tty; } 2>/dev/null; then
    read -r -s -p "Password of $pfx: " password </dev/tty
    echo >/dev/tty
  else
    code=2 fail "no password: set TOLMARIN_SIGN_PASSWORD or run on a terminal"
  fi

  local options=(-pkcs12 "$pfx" -readpass /dev/fd/3 -h sha256 -n "$name")
  if [ -n "$timestamp" ]; then
    options+=(-ts "$timestamp")
  fi
  # The password reaches osslsigncode through a pipe: printf is a shell
  # builtin, so it shows in no process's arguments.
  if ! osslsigncode sign "${options[@]}" -in "$exe" -out "$work/signed.exe" \
      3< <(printf '%s' "$password") >"$work/sign.txt" 2>&1; then
    cat "$work/sign.txt" >&2
    fail "$exe: signing failed; the file is unchanged"
  fi
  # The certificates in the pfx file may complete a chain the signature
  # does not carry.
  openssl pkcs12 -in "$pfx" -nokeys -passin fd:3 -out "$work/pfx-certificates.pem" \
    3< <(printf '%s' "$password") 2>/dev/null || : >"$work/pfx-certificates.pem"
  (temporary=(); trap cleanup EXIT; verify "$work/signed.exe" "" "$work/pfx-certificates.pem") >/dev/null ||
    fail "$exe: the signed copy does not verify; the file is unchanged"
  chmod --reference="$exe" "$work/signed.exe"
  mv -f "$work/signed.exe" "$exe"
  echo "$exe: signed with $pfx"
}

timestamp=
case "${1:-}" in
  --verify)
    [ $# -eq 2 ] || [ $# -eq 3 ] || usage
    verify "$2" "${3:-}"
    ;;
  --timestamp)
    [ $# -eq 4 ] || usage
    timestamp=$2
    sign "$3" "$4" "$timestamp"
    ;;
  -*|'')
    usage
    ;;
  *)
    [ $# -eq 2 ] || usage
    sign "$1" "$2" ""
    ;;
esac
