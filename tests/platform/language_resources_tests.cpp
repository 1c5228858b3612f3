#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "emu/loader.h"
#include "notebook/notebook.h"
#include "platform/LanguageResources.h"

namespace {

std::u16string Str(const CString& s) { return std::u16string(static_cast<LPCWSTR>(s)); }

class LanguageResources : public testing::Test {
 protected:
  // The library handle is process-wide; each case starts and ends without one.
  void SetUp() override { FreeLanguageResources(); }
  void TearDown() override {
    FreeLanguageResources();
    AfxSetResourceHandle(nullptr);
  }

  static notebook::Profile Install(LANGID language) {
    auto profile = notebook::DefaultProfile();
    profile.systemLanguage = language;
    notebook::Install(profile);
    return profile;
  }
  static std::u16string ResourceText(UINT id) {
    WCHAR text[256] = {};
    LoadStringW(AfxGetResourceHandle(), id, text, 256);
    return text;
  }
  static CString InstallDir(const notebook::Profile& p) { return CString(p.installDir.c_str()); }
};

struct FolderCase {
  LANGID language;
  const char16_t* folder;
};

class LanguageFolder : public LanguageResources, public testing::WithParamInterface<FolderCase> {};

TEST_P(LanguageFolder, FromTheSystemDefaultLanguage) {
  Install(GetParam().language);
  EXPECT_EQ(Str(GetLanguageFolderCode()), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageFolder,
    testing::Values(FolderCase{0x0404, u"TC"}, FolderCase{0x0804, u"SC"}, FolderCase{0x0C04, u"TC"},
                    FolderCase{0x1004, u"US"}, FolderCase{0x0004, u"US"}, FolderCase{0x0406, u"DK"},
                    FolderCase{0x0407, u"GR"}, FolderCase{0x0807, u"GR"}, FolderCase{0x0C0A, u"SP"},
                    FolderCase{0x040B, u"FI"}, FolderCase{0x040C, u"FR"}, FolderCase{0x0C0C, u"FR"},
                    FolderCase{0x0410, u"IT"}, FolderCase{0x0411, u"JP"}, FolderCase{0x0412, u"KR"},
                    FolderCase{0x0413, u"NE"}, FolderCase{0x0414, u"NO"}, FolderCase{0x0416, u"BR"},
                    FolderCase{0x0816, u"PT"}, FolderCase{0x0C16, u"US"}, FolderCase{0x041D, u"SV"},
                    FolderCase{0x0409, u"US"}, FolderCase{0x040E, u"US"}, FolderCase{0x0419, u"US"}),
    [](const auto& tc) {
      char name[16];
      std::snprintf(name, sizeof(name), "Lang%04X", tc.param.language);
      return std::string(name);
    });

TEST_F(LanguageResources, LoadsTheLanguagesCopyAndMakesItTheResourceHandle) {
  const auto profile = Install(0x0804);
  CString folder(u"stale");
  ASSERT_TRUE(LoadLanguageResourceDll(InstallDir(profile), CString(u"ZOXRT64V.dll"), folder));
  EXPECT_EQ(Str(folder), u"SC");
  EXPECT_TRUE(emu::loader::IsLoaded(notebook::LanguageLibraryPath(profile, u"SC")));
  UseLanguageResources();
  EXPECT_EQ(ResourceText(1012), notebook::LanguageText(u"SC", 1012));
  EXPECT_NE(ResourceText(1012), notebook::LanguageText(u"US", 1012));
}

TEST_F(LanguageResources, MissingLanguageCopyFallsBackToUs) {
  const auto profile = Install(0x0411);
  ASSERT_TRUE(DeleteFileW(notebook::LanguageLibraryPath(profile, u"JP").c_str()));
  CString folder;
  ASSERT_TRUE(LoadLanguageResourceDll(InstallDir(profile), CString(u"ZOXRT64V.dll"), folder));
  EXPECT_EQ(Str(folder), u"US");
  UseLanguageResources();
  EXPECT_EQ(ResourceText(1007), notebook::LanguageText(u"US", 1007));
}

TEST_F(LanguageResources, NeitherCopyLeavesNoLibraryAndEmptyTexts) {
  const auto profile = Install(0x0407);
  ASSERT_TRUE(DeleteFileW(notebook::LanguageLibraryPath(profile, u"GR").c_str()));
  ASSERT_TRUE(DeleteFileW(notebook::LanguageLibraryPath(profile, u"US").c_str()));
  CString folder;
  EXPECT_FALSE(LoadLanguageResourceDll(InstallDir(profile), CString(u"ZOXRT64V.dll"), folder));
  EXPECT_EQ(Str(folder), u"US");
  const auto stale = reinterpret_cast<HINSTANCE>(1);
  AfxSetResourceHandle(stale);
  UseLanguageResources();
  EXPECT_NE(AfxGetResourceHandle(), stale);
  EXPECT_EQ(ResourceText(1007), u"");
}

TEST_F(LanguageResources, EmptyInstallDirectoryLoadsNothingByARelativePath) {
  Install(0x0409);
  // A library of that name reachable from the drive root or the current folder must not be picked up.
  emu::loader::Component stray;
  stray.match = u"ZOXRT64V.dll";
  stray.strings[1007] = u"stray";
  emu::loader::RegisterComponent(stray);
  CString folder;
  EXPECT_FALSE(LoadLanguageResourceDll(CString(u""), CString(u"ZOXRT64V.dll"), folder));
  EXPECT_EQ(Str(folder), u"US");
  for (const auto& attempt : emu::loader::LoadLog()) EXPECT_FALSE(attempt.loaded) << ToUtf8(attempt.requested);
  UseLanguageResources();
  EXPECT_EQ(ResourceText(1007), u"");
}

TEST_F(LanguageResources, LoadsOncePerProcessAndFreesOnce) {
  const auto profile = Install(0x040C);
  CString folder;
  ASSERT_TRUE(LoadLanguageResourceDll(InstallDir(profile), CString(u"ZOXRT64V.dll"), folder));
  ASSERT_TRUE(LoadLanguageResourceDll(InstallDir(profile), CString(u"ZOXRT64V.dll"), folder));
  EXPECT_EQ(Str(folder), u"");
  const auto path = notebook::LanguageLibraryPath(profile, u"FR");
  EXPECT_EQ(emu::loader::RefCount(path), 1);
  FreeLanguageResources();
  EXPECT_EQ(emu::loader::RefCount(path), 0);
  FreeLanguageResources();
  EXPECT_EQ(emu::loader::RefCount(path), 0);
}

TEST_F(LanguageResources, EmptyFileNameFails) {
  const auto profile = Install(0x0409);
  CString folder(u"stale");
  EXPECT_FALSE(LoadLanguageResourceDll(InstallDir(profile), CString(u""), folder));
  EXPECT_EQ(Str(folder), u"");
  EXPECT_TRUE(emu::loader::LoadLog().empty());
}

}  // namespace
