#include "settings/CIntelGraphicsPowerSettings.h"

// The graphics driver's COM server is not reached yet: no panel is found, so
// the machine counts as one without the Intel graphics feature.
DWORD CIntelGraphicsPowerSettings::GetPanelDataWord() { return 0; }
BOOL CIntelGraphicsPowerSettings::IsPanelDataSet() { return FALSE; }
