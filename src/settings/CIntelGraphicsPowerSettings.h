// The Intel graphics driver's power data of the internal display panel.
#pragma once
#include "windows.h"

class CIntelGraphicsPowerSettings {
 public:
  // The first result word of the panel's power data; 0 on any failure.
  DWORD GetPanelDataWord();
  // Both result words are set.
  BOOL IsPanelDataSet();
};
