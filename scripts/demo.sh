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
