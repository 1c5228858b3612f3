/*
 * Hands every step to the shared radio_item functions, with kFacts supplying what is particular to
 * Bluetooth: the value name, the numbers and the CLkFnF5 member that does the switching.
 */
#include "batterylife/CDisableBluetooth.h"

#include "batterylife/RadioItemSteps.h"

namespace {

const RadioFacts kFacts{u"DisableBluetooth", 0xFE, 0x1, 150, &CLkFnF5::SetBluetooth};

}  // namespace

BOOL CDisableBluetooth::IsCapable() { return radio_item::IsCapable(kFacts); }
DWORD CDisableBluetooth::GetSavedPower() { return radio_item::GetSavedPower(*this, kFacts); }
BOOL CDisableBluetooth::SaveOriginal() { return radio_item::SaveOriginal(kFacts); }
BOOL CDisableBluetooth::Apply() { return radio_item::Apply(*this, kFacts); }
BOOL CDisableBluetooth::Restore() { return radio_item::Restore(kFacts); }
