// The models of the NVIDIA hybrid-graphics setting: they know which scheme's
// setting they recorded and put it back.
#pragma once
#include "settings/CHybridGraphics.h"

class CNVIDIAHybridGraphics : public CHybridGraphics {
 public:
  // TRUE when the recorded scheme is this one (upper-case text without
  // braces, compared case-sensitively) and a saved index waits for a restore.
  virtual BOOL IsSchemeChanged(LPCWSTR schemeText) = 0;
  // Writes the saved indexes back into the recorded scheme and forgets them.
  virtual void Restore(BOOL activate) = 0;
};
