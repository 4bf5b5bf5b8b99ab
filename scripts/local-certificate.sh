#!/usr/bin/env bash
# Makes the self-signed certificate of the local stand-in services once; the services serve it
# and a build against them trusts it for localhost.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=local-services/.data
mkdir -p "$folder"
if [[ ! -f "$folder/localhost-cert.pem" || ! -f "$folder/localhost-key.pem" ]]; then
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 825 \
    -keyout "$folder/localhost-key.pem" -out "$folder/localhost-cert.pem" -subj /CN=localhost \
    -addext "subjectAltName=DNS:localhost,DNS:lumaro.localhost,IP:127.0.0.1,IP:::1" 2>/dev/null
fi
