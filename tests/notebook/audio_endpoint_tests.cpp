/*
 * Checks that the speaker endpoint and the audio.muted state key share one mute flag, that a saved
 * machine brings it back, and that a profile without speakers has neither endpoint nor key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "emu/audio.h"
#include "emu/machine.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

// A missing key gives a text of its own, so a test can expect its absence.
std::string KeyValue(const std::string& name) {
  for (const notebook::StateKey& key : notebook::StateKeys()) {
    if (key.key == name) return key.get();
  }
  return "(no key)";
}

TEST(NotebookAudio, TheSpeakersAreAnUnmutedOutputEndpointWhoseMuteIsAStateKey) {
  notebook::Install(notebook::DefaultProfile());
  ASSERT_TRUE(emu::audio::RenderEndpoint());
  EXPECT_FALSE(emu::audio::RenderEndpoint()->muted);
  EXPECT_EQ(KeyValue("audio.muted"), "no");
  std::string error;
  // A refused value must leave a message that names the accepted words.
  EXPECT_FALSE(notebook::SetStateKey("audio.muted", "on", error));
  EXPECT_NE(error.find("yes or no"), std::string::npos) << error;
  ASSERT_TRUE(notebook::SetStateKey("audio.muted", "yes", error)) << error;
  EXPECT_TRUE(emu::audio::RenderEndpoint()->muted);

  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("notebook_audio_" + std::to_string(GetCurrentProcessId()));
  std::filesystem::remove_all(dir);
  emu::SaveMachine(dir);
  emu::LoadMachine(dir);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(emu::audio::RenderEndpoint());
  EXPECT_TRUE(emu::audio::RenderEndpoint()->muted);
}

TEST(NotebookAudio, ANotebookWithoutSpeakersHasNoEndpointAndNoKey) {
  notebook::Install(notebook::ProfileNamed("no_audio"));
  EXPECT_FALSE(emu::audio::RenderEndpoint());
  EXPECT_EQ(KeyValue("audio.muted"), "(no key)");
}

}  // namespace
