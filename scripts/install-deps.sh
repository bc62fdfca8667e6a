#!/usr/bin/env bash
# Installs every Debian 12 package Kelm needs to build, test and run.
# Idempotent: prints nothing and touches nothing when all packages are present.
set -euo pipefail

packages=(
  g++
  make
  cmake
  ninja-build
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  qt6-base-dev
  libqt6gui6  # the JPEG image plugin for logos and the offscreen platform for headless export
  qt6-qpa-plugins
  libzint-dev
  libpng-dev
  libjpeg62-turbo-dev  # logos decoded without Qt by the vector exports
  zlib1g-dev
  libhpdf-dev
  nlohmann-json3-dev
  libzxing-dev
  fonts-dejavu-core
  libfontconfig-dev  # exports paint with a font configuration of their own
  poppler-utils
  qpdf
  librsvg2-bin  # rsvg-convert: the tests draw exported SVG documents and scan them
  libxml2-utils  # xmllint: the tests check exported SVG documents are well-formed
  clang  # the sanitizer build and the fuzz targets (make sanitize, make fuzz)
  libclang-rt-14-dev  # AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer runtimes
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
