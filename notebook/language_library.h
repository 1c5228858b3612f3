// The maker's language resource library "ZOXRT64V.dll": one copy in each
// language folder of the install directory, each with its own texts.
#pragma once
#include <string>

#include "profile.h"

namespace notebook {

inline constexpr char16_t kLanguageLibraryFile[] = u"ZOXRT64V.dll";

// The full path of the copy in folder.
std::u16string LanguageLibraryPath(const Profile& profile, std::u16string_view folder);
// The text the copy in folder holds for id; empty when it holds none.
std::u16string LanguageText(std::u16string_view folder, UINT id);

void InstallLanguageLibrary(const Profile& profile, Files files);

}  // namespace notebook
