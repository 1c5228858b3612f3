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

# The controller's requests on the default notebook, one saved machine for all runs.
state=$(mktemp -d)
ebl_state=$(mktemp -d)
ebl_exports=$(mktemp -d)
desktop_state=$(mktemp -d)
display_state=$(mktemp -d)
trap 'rm -rf "$state" "$ebl_state" "$ebl_exports" "$desktop_state" "$display_state"' EXIT
run() {
  echo "\$ zoltctl $*"
  "$zoltctl" --state "$state" "$@"
}
show() {
  echo "\$ zoltctl notebook show | grep $1"
  "$zoltctl" --state "$state" notebook show | grep "^$1"
}
run ioctl 0x6014 01000000 --out 4
run airplane get
run airplane on
show firmware.airplane
run airplane get
run airplane off
run switches get
run switches set on off
show kernel.switch_
run switches get
echo "\$ zoltctl shell   # the product's other process creates and signals its notification; two polls"
printf '%s\n' 'poll' 'peer notify create' 'peer notify signal' 'poll' 'poll' 'peer notify close' |
  "$zoltctl" --state "$state" shell

# The batteries: the combined record raw and decoded, the flags, and an hour on battery power.
run ioctl 0x6024 00000000 --out 309
run battery
run battery flags 1
run notebook set battery.ac 0
run notebook advance 3600
echo "\$ zoltctl battery 1    # an hour later on battery power"
"$zoltctl" --state "$state" battery 1
run battery text
echo "# The battery-health mode: built-in battery 1 charges between 45 % and 50 %; a fuller one is discharged to 50 %."
run notebook set battery.ac 1
run battery health on
run notebook advance 7200
echo "\$ zoltctl battery 1    # two hours later: down to 50 %"
"$zoltctl" --state "$state" battery 1
run battery health get
run battery health off

# Smart Connect: switching it switches the kernel driver's fast flash standby with it.
run smartconnect get
run smartconnect on
show kernel.flash_standby
run smartconnect get
run smartconnect off
show kernel.flash_standby

# The Extreme Battery Life mode, on a notebook where the product's setup made it available.
ebl() {
  echo "\$ zoltctl $*"
  "$zoltctl" --state "$ebl_state" "$@"
}
echo "\$ zoltctl --profile battery_life ebl status"
"$zoltctl" --state "$ebl_state" --profile battery_life ebl status
"$zoltctl" --state "$ebl_state" reg export "$ebl_exports/before.reg"
ebl ebl on
echo "# what changed: every item with its outcome, and what it saved under Original"
ebl ebl items
ebl ebl off
"$zoltctl" --state "$ebl_state" reg export "$ebl_exports/after.reg"
echo "# everything back: the registry after, against before, without the mode's own records"
strip_records() { iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r' |
  awk '/^\[/{skip=($0 ~ /ExtremeBatteryLife\\(Original|Result)\]/)} !skip && !/^"EnableTempSettings"/'; }
if diff <(strip_records "$ebl_exports/before.reg") <(strip_records "$ebl_exports/after.reg"); then
  echo "registry: as before"
fi

# The mode's optical-drive, audio and processor-speed items, enabled as the settings page would enable them:
# the drive is switched off, the speakers muted and the processor held at its lowest step, then all put back.
ebl ebl enable DisableCDRW 1
ebl ebl enable MuteAudio 1
ebl ebl enable ChangeCPUSpeed 1
ebl ebl on
"$zoltctl" --state "$ebl_state" notebook show | grep -E '^(audio\.muted|optical\.powered) '
ebl ebl items
ebl ebl off
"$zoltctl" --state "$ebl_state" notebook show | grep -E '^(audio\.muted|optical\.powered) '

# The desktop, radio and keyboard-backlight items: enabled, switched on, then off; the notebook shows each change and its undo.
desktop() {
  echo "\$ zoltctl $*"
  "$zoltctl" --state "$desktop_state" "$@"
}
"$zoltctl" --state "$desktop_state" --profile battery_life ebl status >/dev/null
for item in EnergyWallpaper HideSidebar DisableWirelessLanRadios DisableWirelessWanRadios DisableBluetooth UWBRadios \
  DisableWiMaxRadios KeyboardBacklight; do
  desktop ebl enable "$item" 1
done
desktop_show() { "$zoltctl" --state "$desktop_state" notebook show | grep -E '^(desktop|radio)\.|keyboard_backlight'; }
desktop_show
desktop ebl on
desktop_show
desktop ebl off
desktop_show

# The display items and the background-service item at work: the panel's
# colour depth and the dynamic-brightness service change with the mode and
# come back with it.
display_items() {
  echo "\$ zoltctl $*"
  "$zoltctl" --state "$display_state" "$@"
}
shown_keys() { "$zoltctl" --state "$display_state" notebook show | grep -E '^(display\.depth|dbc\.suspend|dbc\.battery_stretch) '; }
"$zoltctl" --state "$display_state" --profile battery_life ebl status >/dev/null
for item in MinimizeDisplayBrightness TurnoffDisplay ChangeColorDepth DisableDiscreteGpu SuspendBackgroundService; do
  display_items ebl enable "$item" 1
done
shown_keys
display_items ebl on
shown_keys
display_items ebl off
shown_keys
