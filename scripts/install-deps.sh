#!/usr/bin/env bash
# Installs the Debian 12 packages the editor, its tests and benchmarks need:
# only those missing, so a machine that has them all calls no apt-get and a
# second start waits for nothing.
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

# One query for all of them. dpkg-query exits 1 as soon as it knows nothing of
# one package (never installed, not even in its lists), yet it still prints the
# others: its status says nothing, its output says everything.
status=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
declare -A installed=()
while read -r state name; do
  [ "$state" = installed ] && installed[$name]=1
done <<< "$status"
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
give_up() { # reason
  echo "install-deps: $1" >&2
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: install them with: sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}
if [ ${#sudo[@]} -ne 0 ] && ! command -v sudo > /dev/null; then
  give_up "not running as root and sudo is not available"
fi
command -v apt-get > /dev/null || give_up "apt-get is not available"

echo "install-deps: installing ${missing[*]}"
# env, not export: sudo would drop the variable and apt-get could stop to ask.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || give_up "apt-get update failed"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
  give_up "apt-get install failed"
