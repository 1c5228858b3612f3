#include "language_library.h"

#include <map>
#include <stdexcept>

#include "drive_files.h"
#include "emu/loader.h"
#include "win_string.h"

namespace notebook {
namespace {

// The texts the driver shows: the names of power-setting choices and the
// battery texts, with the placeholders of the arguments the driver passes.
const std::map<UINT, std::u16string>& DriverTexts() {
  static const std::map<UINT, std::u16string> texts = {
      {321, u"Brightness step"},
      {341, u"Maximum performance"},
      {342, u"Balanced performance"},
      {343, u"Battery optimized"},
      {344, u"Maximum battery life"},
      {400, u"Never"},
      {754, u"minutes"},
      {755, u"minute"},
      {810, u"Power-saving graphics"},
      {811, u"High-performance graphics"},
      {815, u"Switch off the discrete graphics at once"},
      {816, u"After 1 minute"},
      {817, u"After 2 minutes"},
      {818, u"After 3 minutes"},
      {819, u"After 5 minutes"},
      {820, u"After 10 minutes"},
      {821, u"After 15 minutes"},
      {822, u"After 20 minutes"},
      {823, u"After 30 minutes"},
      {824, u"Never switch off the discrete graphics"},
      {442, u"The battery monitor is running."},
      {443, u"The battery monitor is running for battery %d."},
      {491, u"Battery 1"},
      {492, u"Battery 2"},
      {1000, u"Charging starts below %d%%."},
      {1001, u"Charging stops at %d%%."},
      {1006, u"Battery information"},
      {1007, u"No battery is installed."},
      {1008, u"One battery is installed."},
      {1009, u"Two batteries are installed."},
      {1010, u"Charging runs between %d%% and %d%%."},
      {1011, u"Charging is stopped."},
      {1012, u"Charge level: %d%%"},
      {1013, u"Battery 1 charge level: %d%%"},
      {1014, u"Battery 2 charge level: %d%%"},
      {1015, u"%d%% remaining"},
      {1016, u"Battery 1: %d%% remaining"},
      {1017, u"Battery 2: %d%% remaining"},
      {1018, u"%d.%d hours remaining, %d.%d hours in total"},
      {1019, u"Battery 1: %d.%d hours remaining, %d.%d hours in total"},
      {1020, u"Battery 2: %d.%d hours remaining, %d.%d hours in total"},
      {1021, u"The battery state cannot be read."},
      {1022, u"The battery is wearing out."},
      {1023, u"The battery should be replaced."},
      {1024, u"The battery is getting warm."},
      {1025, u"The battery is not charging."},
      {1026, u"The battery has worn out; it is still under warranty."},
      {1027, u"The battery is not a genuine one."},
      {1028, u"The battery is being calibrated."},
      {1029, u"Battery"},
      {1030, u"Battery 1"},
      {1031, u"Battery 2"},
      {1032, u"The battery has worn out; its warranty has ended."},
      {1033, u"The battery has reached its charge-cycle limit."},
      {1034, u"Battery care is on."},
      {1035, u"Battery care is off."},
  };
  return texts;
}

std::u16string Prefix(std::u16string_view folder) { return u"[" + std::u16string(folder) + u"] "; }

}  // namespace

std::u16string LanguageLibraryPath(const Profile& profile, std::u16string_view folder) {
  return profile.installDir + u"\\" + std::u16string(folder) + u"\\" + kLanguageLibraryFile;
}

std::u16string LanguageText(std::u16string_view folder, UINT id) {
  const auto& texts = DriverTexts();
  const auto it = texts.find(id);
  return it == texts.end() ? std::u16string() : Prefix(folder) + it->second;
}

void InstallLanguageLibrary(const Profile& profile, Files files) {
  for (const auto& folder : profile.languageFolders) {
    emu::loader::Component component;
    component.match = LanguageLibraryPath(profile, folder);
    for (const auto& [id, text] : DriverTexts()) component.strings[id] = Prefix(folder) + text;
    if (files == Files::Put && !PutFile(component.match, "language resources " + ToUtf8(folder) + "\n")) {
      throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
    }
    emu::loader::RegisterComponent(std::move(component));
  }
}

}  // namespace notebook
