#!/usr/bin/env bash
# Builds the driver and zoltctl, then has zoltctl start the driver on the
# default simulated notebook and send it requests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zoltctl ztvuddrv
zoltctl=build/default/bin/zoltctl
echo "\$ zoltctl ioctl 0x6000            # a code the driver does not know"
"$zoltctl" ioctl 0x6000
echo "\$ zoltctl ioctl 0x6014 010000     # airplane-mode request with a 3-byte input"
"$zoltctl" ioctl 0x6014 010000
echo "\$ zoltctl battery text             # the battery text as the client shows it: size query, then the text"
"$zoltctl" battery text
# The battery-health mode keeps its state in the registry and the battery:
# the next commands share one saved machine.
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
echo "\$ zoltctl --state S battery health on    # built-in battery 1: charging held between 45 % and 50 %, a forced discharge starts"
"$zoltctl" --state "$state" battery health on
echo "\$ zoltctl --state S notebook advance 7200 && zoltctl --state S battery 1   # two hours later: down to 50 %"
"$zoltctl" --state "$state" notebook advance 7200
"$zoltctl" --state "$state" battery 1
echo "\$ zoltctl --state S battery health off   # thresholds cleared: the battery charges again"
"$zoltctl" --state "$state" battery health off
