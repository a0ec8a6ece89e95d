#!/usr/bin/env bash
# Runs a command in a network namespace of its own holding a veth pair
# (rdq4e 10.231.0.1/24 and rdq4p 10.231.0.2/24) beside loopback, so a test can
# search a real Ethernet-like interface without reaching any real network.
# Tells the command the editor's end and the peer's address in RDQ4_VETH and
# RDQ4_VETH_PEER.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then flags=(-n); else flags=(-r -n); fi
exec unshare "${flags[@]}" bash -c '
  set -e
  ip link set lo up
  ip link add rdq4e type veth peer name rdq4p
  ip addr add 10.231.0.1/24 dev rdq4e
  ip addr add 10.231.0.2/24 dev rdq4p
  ip link set rdq4e up
  ip link set rdq4p up
  export RDQ4_IN_NETNS=1 RDQ4_VETH=rdq4e RDQ4_VETH_PEER=10.231.0.2
  exec "$@"' veth "$@"
