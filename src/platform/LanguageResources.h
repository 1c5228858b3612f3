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
