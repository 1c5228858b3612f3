#include <gtest/gtest.h>

#include "emu/files.h"
#include "windows.h"

namespace {

TEST(PathFileExists, FilesAndFoldersOnTheDrive) {
  ASSERT_TRUE(emu::files::PutText(u"C:\\Data\\a.txt", u"a"));
  const std::pair<const char16_t*, BOOL> cases[] = {
      {u"C:\\Data\\a.txt", TRUE}, {u"c:\\DATA\\A.TXT", TRUE},   {u"C:\\Data", TRUE},
      {u"C:\\", TRUE},            {u"C:\\Data\\b.txt", FALSE}, {u"C:\\None\\a.txt", FALSE},
      {u"D:\\Data", FALSE},       {u"", FALSE},
  };
  for (const auto& [path, exists] : cases) EXPECT_EQ(PathFileExistsW(path), exists) << ToUtf8(path);
  EXPECT_FALSE(PathFileExistsW(nullptr));
}

}  // namespace
