// The index item a setting returns when it has no item to give: invalid, with
// an empty name, index 0 and value 0.
#pragma once
#include "settings/CIndexItem.h"

class CInvalidIndexItem : public CIndexItem {
 public:
  // The one process-wide instance, made on first use (also when first uses
  // arrive in parallel) and destroyed when the module unloads; no one deletes it.
  static CInvalidIndexItem* Shared();

  BOOL IsValid() const override { return FALSE; }
  CString GetName() const override { return CString(); }
  UINT GetIndex() const override { return 0; }
  UINT GetValue() const override { return 0; }
};
