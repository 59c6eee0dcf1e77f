#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent and quiet when
# everything is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev ccache clang-format
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 6: Widgets, PrintSupport, Sql (SQLite driver), Test; Svg draws the designer's artwork
  qt6-base-dev libqt6sql6-sqlite qt6-svg-dev
  # fonts: text must not vanish from PDFs; Liberation gives Arial/Times metrics
  fonts-dejavu-core fonts-liberation2 fontconfig
  # Chinese text in report files written with GB2312 fonts
  fonts-wqy-microhei
  # headless display for screenshots, PDF to PNG for checking printed pages
  xvfb xauth poppler-utils
  # SQLite's header: data sets read the declared types of SQLite's columns
  libsqlite3-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
