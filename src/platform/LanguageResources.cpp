#include "platform/LanguageResources.h"

#include <string>

namespace {

HMODULE g_languageModule = nullptr;

LPCWSTR FolderFor(WORD primary, WORD sub) {
  switch (primary) {
    case 0x04:
      if (sub == 1 || sub == 3) return u"TC";
      if (sub == 2) return u"SC";
      return u"US";
    case 0x06: return u"DK";
    case 0x07: return u"GR";
    case 0x0A: return u"SP";
    case 0x0B: return u"FI";
    case 0x0C: return u"FR";
    case 0x10: return u"IT";
    case 0x11: return u"JP";
    case 0x12: return u"KR";
    case 0x13: return u"NE";
    case 0x14: return u"NO";
    case 0x16:
      if (sub == 1) return u"BR";
      if (sub == 2) return u"PT";
      return u"US";
    case 0x1D: return u"SV";
    default: return u"US";
  }
}

// Without an install directory the path would be relative (or rooted at the
// drive) and could pick up any library of that name, so no load is tried.
HMODULE LoadFromFolder(const CString& installDir, const CString& folder, const CString& fileName) {
  if (installDir.IsEmpty()) return nullptr;
  std::u16string path(static_cast<LPCWSTR>(installDir));
  path += u'\\';
  path += static_cast<LPCWSTR>(folder);
  path += u'\\';
  path += static_cast<LPCWSTR>(fileName);
  return LoadLibraryW(path.c_str());
}

}  // namespace

CString GetLanguageFolderCode() {
  const LANGID id = GetSystemDefaultLangID();
  return CString(FolderFor(PRIMARYLANGID(id), SUBLANGID(id)));
}

BOOL LoadLanguageResourceDll(const CString& installDir, const CString& fileName, CString& folder) {
  folder = CString(u"");
  if (g_languageModule != nullptr) return TRUE;
  if (fileName.IsEmpty()) return FALSE;
  folder = GetLanguageFolderCode();
  HMODULE module = LoadFromFolder(installDir, folder, fileName);
  if (module == nullptr) {
    folder = CString(u"US");
    module = LoadFromFolder(installDir, folder, fileName);
  }
  g_languageModule = module;
  return module != nullptr ? TRUE : FALSE;
}

void UseLanguageResources() { AfxSetResourceHandle(g_languageModule); }

void FreeLanguageResources() {
  if (g_languageModule == nullptr) return;
  FreeLibrary(g_languageModule);
  g_languageModule = nullptr;
}

CString ResourceString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}
