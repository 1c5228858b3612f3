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
echo "\$ zoltctl ioctl 0x6024 00000000 --out 309   # battery status of both batteries combined"
"$zoltctl" ioctl 0x6024 00000000 --out 309
echo "\$ zoltctl battery                 # the same record decoded"
"$zoltctl" battery
echo "\$ zoltctl battery flags 1         # built in (0x604C) and the extended flag (0x6050)"
"$zoltctl" battery flags 1
state=$(mktemp -d)
echo "\$ zoltctl --state \$STATE notebook set battery.ac 0 && zoltctl --state \$STATE notebook advance 3600"
"$zoltctl" --state "$state" notebook set battery.ac 0
"$zoltctl" --state "$state" notebook advance 3600
echo "\$ zoltctl --state \$STATE battery 1    # an hour later on battery power"
"$zoltctl" --state "$state" battery 1
rm -rf "$state"
echo "\$ zoltctl battery text           # the battery text as the client shows it: size query, then the text"
"$zoltctl" battery text
# The battery-health mode keeps its state in the registry and in the battery.
state=$(mktemp -d)
echo "\$ zoltctl --state \$STATE battery health on    # built-in battery 1: charging held between 45 % and 50 %, a forced discharge starts"
"$zoltctl" --state "$state" battery health on
echo "\$ zoltctl --state \$STATE notebook advance 7200 && zoltctl --state \$STATE battery 1   # two hours later: down to 50 %"
"$zoltctl" --state "$state" notebook advance 7200
"$zoltctl" --state "$state" battery 1
echo "\$ zoltctl --state \$STATE battery health off   # thresholds cleared: the battery charges again"
"$zoltctl" --state "$state" battery health off
rm -rf "$state"
