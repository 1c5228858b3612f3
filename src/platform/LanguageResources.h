// The language resource library: the copy in the system language's folder of
// the install directory (or the "US" one) is where string resources are found.
#pragma once
#include "afx.h"

// The two-letter folder of the system default language.
CString GetLanguageFolderCode();
// Loads the library once per process; folder receives the folder used (empty
// when a library was already loaded). FALSE when neither copy could be loaded.
BOOL LoadLanguageResourceDll(const CString& installDir, const CString& fileName, CString& folder);
// Makes the loaded library, or none, the module's resource handle.
void UseLanguageResources();
void FreeLanguageResources();

// The language library's string of that id; empty when it has none.
CString ResourceString(UINT id);
// The string with the arguments put into its placeholders. The text is the
// library's, so it decides the length; formatting never reads an argument
// that was not passed.
template <class... Args>
CString FormatResourceString(UINT id, const Args&... args) {
  CString text;
  text.Format(ResourceString(id), args...);
  return text;
}
