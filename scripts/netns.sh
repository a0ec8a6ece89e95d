#!/usr/bin/env bash
# Runs a command inside a private network namespace where only loopback is up,
# so nothing a test does (discovery broadcasts included) can reach a real network.
set -euo pipefail
if [ "${RDQ4_IN_NETNS:-}" = 1 ]; then exec "$@"; fi
if [ "$(id -u)" -eq 0 ]; then flags=(-n); else flags=(-r -n); fi
exec unshare "${flags[@]}" env RDQ4_IN_NETNS=1 bash -c 'ip link set lo up && exec "$@"' netns "$@"
