#include "batterylife/CDisableWirelessWanRadios.h"

#include "batterylife/RadioItemSteps.h"

namespace {

const RadioFacts kFacts{u"DisableWirelessWanRadios", 0xFE0000, 0x10000, 1, &CLkFnF5::SetWirelessWan};

}  // namespace

BOOL CDisableWirelessWanRadios::IsCapable() { return radio_item::IsCapable(kFacts); }
DWORD CDisableWirelessWanRadios::GetSavedPower() { return radio_item::GetSavedPower(*this, kFacts); }
BOOL CDisableWirelessWanRadios::SaveOriginal() { return radio_item::SaveOriginal(kFacts); }
BOOL CDisableWirelessWanRadios::Apply() { return radio_item::Apply(*this, kFacts); }
BOOL CDisableWirelessWanRadios::Restore() { return radio_item::Restore(kFacts); }
