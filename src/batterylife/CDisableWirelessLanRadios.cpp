#include "batterylife/CDisableWirelessLanRadios.h"

#include "batterylife/RadioItemSteps.h"

namespace {

const RadioFacts kFacts{u"DisableWirelessLanRadios", 0xFE00, 0x100, 27, &CLkFnF5::SetWirelessLan};

}  // namespace

BOOL CDisableWirelessLanRadios::IsCapable() { return radio_item::IsCapable(kFacts); }
DWORD CDisableWirelessLanRadios::GetSavedPower() { return radio_item::GetSavedPower(*this, kFacts); }
BOOL CDisableWirelessLanRadios::SaveOriginal() { return radio_item::SaveOriginal(kFacts); }
BOOL CDisableWirelessLanRadios::Apply() { return radio_item::Apply(*this, kFacts); }
BOOL CDisableWirelessLanRadios::Restore() { return radio_item::Restore(kFacts); }
