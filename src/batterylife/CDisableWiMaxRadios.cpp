#include "batterylife/CDisableWiMaxRadios.h"

#include "batterylife/RadioItemSteps.h"

namespace {

const RadioFacts kFacts{u"DisableWiMaxRadios", 0x40000000, 0x20000000, 100, &CLkFnF5::SetWiMax};

}  // namespace

BOOL CDisableWiMaxRadios::IsCapable() { return radio_item::IsCapable(kFacts); }
DWORD CDisableWiMaxRadios::GetSavedPower() { return radio_item::GetSavedPower(*this, kFacts); }
BOOL CDisableWiMaxRadios::SaveOriginal() { return radio_item::SaveOriginal(kFacts); }
BOOL CDisableWiMaxRadios::Apply() { return radio_item::Apply(*this, kFacts); }
BOOL CDisableWiMaxRadios::Restore() { return radio_item::Restore(kFacts); }
