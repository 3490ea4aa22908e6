#!/bin/sh
# SPDX-License-Identifier: MIT
# Signs the ZIP's program and the installer with a throwaway self-signed certificate, as a
# release with a real one would be signed, and fails unless osslsigncode verifies both and the
# signed program still runs under Wine: it shows its prompt, and a refusal ends it.
# Usage: check_signing.sh CPACK WINDOWS_BUILD WORK_DIR OPENSSL OSSLSIGNCODE CMAKE WINE64 VERSION,
#        with WINEPREFIX set and its server up.
set -eu
cpack=$1 build=$2 work=$3 openssl=$4 osslsigncode=$5 cmake=$6 wine64=$7 version=$8
export WINEDEBUG=-all LC_ALL=C

fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$openssl" req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
    -subj "/CN=Trelvix test signer" 2>openssl.log || { cat openssl.log; fail "no certificate"; }
"$cpack" -G "ZIP;NSIS" --config "$build/CPackConfig.cmake" -B packages \
    -D CPACK_TRELVIX_SIGN_CERT="$work/cert.pem" -D CPACK_TRELVIX_SIGN_KEY="$work/key.pem" \
    >cpack.log 2>&1 || { cat cpack.log; fail "cpack could not make the signed packages"; }
"$cmake" -E tar xf "packages/trelvix-$version-windows-x86_64.zip"
program=$work/trelvix-$version-windows-x86_64/trelvix.exe
for file in "$program" "packages/trelvix-$version-windows-x86_64-setup.exe"; do
    "$osslsigncode" verify -CAfile cert.pem -in "$file" >verify.log 2>&1 ||
        { cat verify.log; fail "osslsigncode does not verify $file"; }
    echo "signed and verified: $file"
done
printf 'n\n' | "$wine64" "$program" >refusal.out 2>&1 || fail "the signed program ended with $?"
grep -q "pressione S e depois Enter" refusal.out ||
    { cat refusal.out; fail "the signed program did not show its prompt"; }
