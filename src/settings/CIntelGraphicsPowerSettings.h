// The Intel graphics driver's power data of the internal panel, read through
// the driver's COM server: the first result word (0 on a machine without the
// feature, and on any failure) and whether both result words are set.
#pragma once
#include "windows.h"

class CIntelGraphicsPowerSettings {
 public:
  CIntelGraphicsPowerSettings() = default;
  virtual ~CIntelGraphicsPowerSettings() = default;
  CIntelGraphicsPowerSettings(const CIntelGraphicsPowerSettings&) = delete;
  CIntelGraphicsPowerSettings& operator=(const CIntelGraphicsPowerSettings&) = delete;

  // The device id of the first usable panel of "\\.\Display1", else of
  // "\\.\Display2"; FALSE when none has a nonzero id. The caller sets
  // panelId to 0 first. Initializes COM for the call.
  BOOL FindInternalPanel(DWORD& panelId) const;
  // The calling thread must have COM initialized.
  DWORD GetPanelDataWord() const;
  // Initializes COM for the call.
  BOOL IsPanelDataSet() const;
};
