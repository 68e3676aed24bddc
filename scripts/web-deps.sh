#!/usr/bin/env bash
# Installs what the web edition's build and browser tests need (Debian 12):
# the emscripten toolchain, a headless browser, an Ogg encoder, a font
# subsetter, and the source packages of the SDL libraries, which are built
# for wasm here.
# As root it runs apt-get; otherwise it prints the exact command to run.
set -euo pipefail
packages=(emscripten nodejs chromium chromium-driver vorbis-tools fonttools dpkg-dev python3 python3-selenium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_update=0
# apt-get source needs a deb-src entry; add one for bookworm main if none.
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry. As root, add one for bookworm main and run apt-get update." >&2
    exit 1
  fi
  cat >/etc/apt/sources.list.d/skyhop-web-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  need_update=1
fi
export DEBIAN_FRONTEND=noninteractive
[ "$need_update" -eq 1 ] && apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
exit 0
