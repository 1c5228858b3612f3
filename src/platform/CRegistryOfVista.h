// The registry side of the power-scheme mirror: the product's key with a
// subkey per mirrored scheme (holding its "SchemeID" index and the extension
// items' per-scheme values), the operating system's scheme keys, and the
// install folder.
#pragma once
#include "afx.h"
#include "platform/CGuid.h"
#include "platform/CGuidArray.h"

class CRegistryOfVista {
 public:
  // Made on first use, also when first uses arrive in parallel; keeps no state.
  static CRegistryOfVista& GetInstance();

  CRegistryOfVista(const CRegistryOfVista&) = delete;
  CRegistryOfVista& operator=(const CRegistryOfVista&) = delete;
  virtual ~CRegistryOfVista();

  // The default value of the product's "Path" key; "" when it cannot be read.
  CString GetInstallPath() const;
  // A text value of the product's "Path" key (null: the default value), as
  // stored: REG_SZ or REG_EXPAND_SZ of at most 260 characters; "" otherwise.
  CString ReadPathText(LPCWSTR valueName) const;

  // Appends the mirrored schemes the operating system still has, in the
  // registry's order, and deletes the mirror subkeys of those it has not.
  void EnumSchemes(CGuidArray& schemes) const;
  // 0xFFFFFFFF when the subkey or a REG_DWORD "SchemeID" is missing.
  DWORD ReadSchemeID(const CGuid& scheme) const;
  // Creates the mirror subkey when needed; TRUE when "SchemeID" was written.
  BOOL WriteSchemeID(const CGuid& scheme, DWORD index) const;
  // TRUE when the operating system's key of the scheme opens for reading.
  BOOL IsOSScheme(const CGuid& scheme) const;
  BOOL DeleteSchemeKey(const CGuid& scheme) const;

 private:
  CRegistryOfVista();
  LONG OpenOSScheme(const CGuid& scheme) const;
};
