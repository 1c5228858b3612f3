// Copies of a library that sit outside the system directory, where the
// default search order would find them: beside the application and in the
// working folder.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "emu/loader.h"
#include "emu/files.h"
#include "windows.h"

namespace ext_planted {

inline constexpr char16_t kApplicationDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";
inline constexpr char16_t kWorkingDir[] = u"C:\\Users\\Public\\Downloads";

inline std::u16string PlantedPath(const std::u16string& dir, const std::u16string& fileName) {
  return dir + u"\\" + fileName;
}

// Plants a copy with these exports in both folders and makes them the
// application's and the working folder.
inline void PlantCopies(const std::u16string& fileName, const std::map<std::string, void*>& exports) {
  for (const std::u16string dir : {kApplicationDir, kWorkingDir}) {
    emu::loader::Component component;
    component.match = PlantedPath(dir, fileName);
    component.exports = exports;
    ASSERT_TRUE(emu::files::PutBytes(component.match, "planted copy\n"));
    emu::loader::RegisterComponent(std::move(component));
  }
  emu::loader::SetApplicationDirectory(kApplicationDir);
  ASSERT_TRUE(SetCurrentDirectoryW(kWorkingDir));
}

inline bool AnyPlantedCopyLoaded(const std::u16string& fileName) {
  return emu::loader::IsLoaded(PlantedPath(kApplicationDir, fileName)) ||
         emu::loader::IsLoaded(PlantedPath(kWorkingDir, fileName));
}

// Every load of the bare name asked for the system directory alone.
inline void ExpectSystemDirectoryOnly(const std::u16string& fileName) {
  bool seen = false;
  for (const auto& attempt : emu::loader::LoadLog()) {
    if (attempt.requested != fileName) continue;
    seen = true;
    EXPECT_EQ(attempt.flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
  }
  EXPECT_TRUE(seen);
}

}  // namespace ext_planted
