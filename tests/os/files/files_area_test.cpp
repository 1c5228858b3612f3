// The drive's part of a saved machine: a failed copy or a damaged file list
// is an error, never a partial drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "emu/files.h"
#include "emu/machine.h"
#include "support/machine_load.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own save directory, named after the process and the test, so that tests
// running side by side don't share one. It is removed before the test as well as after, because an
// aborted run with the same process id may have left one.
class FilesArea : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zolt-files-area-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the message of a failed load, or an empty string when the load succeeds.
  std::string LoadFailure() {
    return zolt_test::LoadMachineFailure(dir_);
  }

  fs::path dir_;
};

TEST_F(FilesArea, ASaveThatCannotCopyTheDriveFails) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Keep\\f.txt", "kept"));
  // Neither file nor folder: the copy cannot carry it.
  ASSERT_EQ(::mkfifo((emu::DriveRoot() / "pipe").c_str(), 0600), 0);
  // The save has to fail as a whole; skipping the pipe would give a saved drive that silently
  // lacks an entry.
  EXPECT_THROW(emu::SaveMachine(dir_), std::runtime_error);
}

TEST_F(FilesArea, ADamagedSavedDriveIsRefusedNamingWhatIsWrong) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Keep\\f.txt", "kept"));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Keep\\f.txt", FILE_ATTRIBUTE_READONLY));
  emu::SaveMachine(dir_);
  const fs::path attributes = dir_ / "files" / "attributes.txt";
  // Keeps the intact list, both to build damaged variants from and to restore it later. The block
  // below closes the reader before the file is rewritten.
  std::string saved;
  {
    std::ifstream in(attributes, std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(saved.empty());
  struct Case {
    const char* name;
    std::string text;
    const char* said;
  };
  const Case cases[] = {
      {"no number", "x KEEP/F.TXT\n", "attributes.txt line 1"},
      {"no path", saved + "1\n", "attributes.txt line 2"},
      {"past 32 bits", "4294967296 KEEP/F.TXT\n", "attributes.txt line 1"},
      {"cut inside a line", saved.substr(0, saved.size() - 1), "ends inside a line"},
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the load reads it.
    std::ofstream(attributes, std::ios::binary | std::ios::trunc) << c.text;
    const std::string failure = LoadFailure();
    EXPECT_NE(failure.find(c.said), std::string::npos) << c.name << ": " << failure;
  }
  // The list is made whole again first, so that the link is the only thing wrong with the save.
  std::ofstream(attributes, std::ios::binary | std::ios::trunc) << saved;
  fs::create_symlink("/etc/hostname", dir_ / "files" / "drive" / "link");
  EXPECT_NE(LoadFailure().find("not a plain file"), std::string::npos);
  fs::remove(dir_ / "files" / "drive" / "link");
  fs::remove(attributes);
  EXPECT_NE(LoadFailure().find("attributes.txt"), std::string::npos);
  std::ofstream(attributes, std::ios::binary) << saved;
  // With the damage undone the same save loads, which shows that the refusals came from the damage
  // and that failed loads left the save intact.
  EXPECT_EQ(LoadFailure(), "");
  EXPECT_EQ(GetFileAttributesW(u"C:\\Keep\\f.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

}  // namespace
