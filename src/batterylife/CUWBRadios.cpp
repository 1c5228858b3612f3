#include "batterylife/CUWBRadios.h"

#include "batterylife/RadioItemSteps.h"

namespace {

const RadioFacts kFacts{u"UWBRadios", 0x18000000, 0x4000000, 560, &CLkFnF5::SetUWB, true};

}  // namespace

BOOL CUWBRadios::IsCapable() { return radio_item::IsCapable(kFacts); }
DWORD CUWBRadios::GetSavedPower() { return radio_item::GetSavedPower(*this, kFacts); }
BOOL CUWBRadios::SaveOriginal() { return radio_item::SaveOriginal(kFacts); }
BOOL CUWBRadios::Apply() { return radio_item::Apply(*this, kFacts); }
BOOL CUWBRadios::Restore() { return radio_item::Restore(kFacts); }
