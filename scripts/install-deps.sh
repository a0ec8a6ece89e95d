#!/usr/bin/env bash
# Installs the Debian 12 packages the editor, its tests and benchmarks need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
  libminizip-dev zlib1g-dev
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev lld
  fonts-mplus
  tftp-hpa curl zip unzip socat iproute2 util-linux python3 locales
  xvfb xauth stress-ng
)
# One query for all of them: a second start of the editor waits for nothing.
installed=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null | awk '$1 == "installed" {print $2}')
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<< "$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
