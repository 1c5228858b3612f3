/*
 * Gives each of the profile's language folders its own copy of the resource library and registers
 * that copy with the emulated loader. Two constant tables feed it: one English set of setting
 * names and one set of battery texts per translated folder. LanguageText applies the rule that
 * picks a text for a folder and an id. InstallLanguageLibrary runs the same rule over the ids of
 * both tables, so a text looked up directly and one loaded from an installed copy agree. Nothing
 * is kept between calls except the tables, which are built on first use.
 */
#include "language_library.h"

#include <map>
#include <stdexcept>

#include "drive_files.h"
#include "emu/loader.h"
#include "win_string.h"

namespace notebook {
namespace {

using Texts = std::map<UINT, std::u16string>;

// The names of power-setting choices: English in every copy, marked with the
// copy's folder.
const Texts& SettingTexts() {
  // Built on the first call, which C++ guards against a race between threads, and then shared.
  // Callers may hold pointers and references to it until the program exits. The ids here must stay
  // apart from those of the battery texts: LanguageText looks in a folder's battery texts first,
  // so a shared id would hide the setting name in the translated folders.
  static const Texts texts = {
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
  };
  return texts;
}

// The battery texts, with the placeholders of the arguments the driver passes,
// in each language the library is translated into. A folder without its own
// translation holds the English texts, marked with its folder.
const std::map<std::u16string_view, Texts>& BatteryTexts() {
  // The keys are views of string literals, which live as long as the program, so they cannot
  // dangle. The lookup is exact, and "us" does not find "US". Every language lists the same ids,
  // and a new battery id has to go into "US" at least, because the fallback and the installer both
  // read that table. A translation must keep the number and order of the %d placeholders, since
  // the arguments are matched by position: 1010 takes the lower bound, then the upper. A literal
  // percent sign is written %%. Hours come as two integers, which German and French join with a
  // comma.
  static const std::map<std::u16string_view, Texts> languages = {
      {u"US",
       {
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
       }},
      {u"GR",
       {
           {442, u"Die Akkuüberwachung läuft."},
           {443, u"Die Akkuüberwachung läuft für Akku %d."},
           {491, u"Akku 1"},
           {492, u"Akku 2"},
           {1000, u"Das Laden beginnt unter %d %%."},
           {1001, u"Das Laden endet bei %d %%."},
           {1006, u"Akkuinformationen"},
           {1007, u"Es ist kein Akku eingesetzt."},
           {1008, u"Ein Akku ist eingesetzt."},
           {1009, u"Zwei Akkus sind eingesetzt."},
           {1010, u"Geladen wird zwischen %d %% und %d %%."},
           {1011, u"Das Laden ist angehalten."},
           {1012, u"Ladezustand: %d %%"},
           {1013, u"Ladezustand Akku 1: %d %%"},
           {1014, u"Ladezustand Akku 2: %d %%"},
           {1015, u"%d %% verbleibend"},
           {1016, u"Akku 1: %d %% verbleibend"},
           {1017, u"Akku 2: %d %% verbleibend"},
           {1018, u"%d,%d Stunden verbleibend, %d,%d Stunden insgesamt"},
           {1019, u"Akku 1: %d,%d Stunden verbleibend, %d,%d Stunden insgesamt"},
           {1020, u"Akku 2: %d,%d Stunden verbleibend, %d,%d Stunden insgesamt"},
           {1021, u"Der Akkuzustand kann nicht gelesen werden."},
           {1022, u"Der Akku lässt nach."},
           {1023, u"Der Akku sollte ersetzt werden."},
           {1024, u"Der Akku wird warm."},
           {1025, u"Der Akku wird nicht geladen."},
           {1026, u"Der Akku ist verbraucht; es besteht noch Garantie."},
           {1027, u"Dies ist kein Originalakku."},
           {1028, u"Der Akku wird kalibriert."},
           {1029, u"Akku"},
           {1030, u"Akku 1"},
           {1031, u"Akku 2"},
           {1032, u"Der Akku ist verbraucht; die Garantie ist abgelaufen."},
           {1033, u"Der Akku hat die Grenze seiner Ladezyklen erreicht."},
           {1034, u"Die Akkuschonung ist ein."},
           {1035, u"Die Akkuschonung ist aus."},
       }},
      {u"FR",
       {
           {442, u"La surveillance de la batterie est active."},
           {443, u"La surveillance de la batterie %d est active."},
           {491, u"Batterie 1"},
           {492, u"Batterie 2"},
           {1000, u"La charge commence sous %d %%."},
           {1001, u"La charge s'arrête à %d %%."},
           {1006, u"Informations sur la batterie"},
           {1007, u"Aucune batterie n'est installée."},
           {1008, u"Une batterie est installée."},
           {1009, u"Deux batteries sont installées."},
           {1010, u"La charge se fait entre %d %% et %d %%."},
           {1011, u"La charge est arrêtée."},
           {1012, u"Niveau de charge : %d %%"},
           {1013, u"Niveau de charge de la batterie 1 : %d %%"},
           {1014, u"Niveau de charge de la batterie 2 : %d %%"},
           {1015, u"%d %% restants"},
           {1016, u"Batterie 1 : %d %% restants"},
           {1017, u"Batterie 2 : %d %% restants"},
           {1018, u"%d,%d heures restantes, %d,%d heures au total"},
           {1019, u"Batterie 1 : %d,%d heures restantes, %d,%d heures au total"},
           {1020, u"Batterie 2 : %d,%d heures restantes, %d,%d heures au total"},
           {1021, u"L'état de la batterie ne peut pas être lu."},
           {1022, u"La batterie s'use."},
           {1023, u"La batterie doit être remplacée."},
           {1024, u"La batterie chauffe."},
           {1025, u"La batterie ne se charge pas."},
           {1026, u"La batterie est usée ; elle est encore sous garantie."},
           {1027, u"Cette batterie n'est pas d'origine."},
           {1028, u"La batterie est en cours d'étalonnage."},
           {1029, u"Batterie"},
           {1030, u"Batterie 1"},
           {1031, u"Batterie 2"},
           {1032, u"La batterie est usée ; sa garantie a expiré."},
           {1033, u"La batterie a atteint sa limite de cycles de charge."},
           {1034, u"La protection de la batterie est activée."},
           {1035, u"La protection de la batterie est désactivée."},
       }},
      {u"JP",
       {
           {442, u"バッテリーモニターが動作しています。"},
           {443, u"バッテリー%dのモニターが動作しています。"},
           {491, u"バッテリー1"},
           {492, u"バッテリー2"},
           {1000, u"%d%%未満で充電を開始します。"},
           {1001, u"%d%%で充電を停止します。"},
           {1006, u"バッテリー情報"},
           {1007, u"バッテリーが取り付けられていません。"},
           {1008, u"バッテリーが1個取り付けられています。"},
           {1009, u"バッテリーが2個取り付けられています。"},
           {1010, u"%d%%から%d%%の間で充電します。"},
           {1011, u"充電は停止しています。"},
           {1012, u"充電レベル: %d%%"},
           {1013, u"バッテリー1の充電レベル: %d%%"},
           {1014, u"バッテリー2の充電レベル: %d%%"},
           {1015, u"残り%d%%"},
           {1016, u"バッテリー1: 残り%d%%"},
           {1017, u"バッテリー2: 残り%d%%"},
           {1018, u"残り%d.%d時間、合計%d.%d時間"},
           {1019, u"バッテリー1: 残り%d.%d時間、合計%d.%d時間"},
           {1020, u"バッテリー2: 残り%d.%d時間、合計%d.%d時間"},
           {1021, u"バッテリーの状態を読み取れません。"},
           {1022, u"バッテリーが劣化しています。"},
           {1023, u"バッテリーを交換してください。"},
           {1024, u"バッテリーの温度が上がっています。"},
           {1025, u"バッテリーが充電されていません。"},
           {1026, u"バッテリーが消耗しています。保証期間内です。"},
           {1027, u"純正のバッテリーではありません。"},
           {1028, u"バッテリーを調整しています。"},
           {1029, u"バッテリー"},
           {1030, u"バッテリー1"},
           {1031, u"バッテリー2"},
           {1032, u"バッテリーが消耗しています。保証期間は終了しました。"},
           {1033, u"バッテリーが充放電回数の上限に達しました。"},
           {1034, u"バッテリーケアはオンです。"},
           {1035, u"バッテリーケアはオフです。"},
       }},
      {u"SC",
       {
           {442, u"电池监视器正在运行。"},
           {443, u"电池 %d 的监视器正在运行。"},
           {491, u"电池 1"},
           {492, u"电池 2"},
           {1000, u"电量低于 %d%% 时开始充电。"},
           {1001, u"电量达到 %d%% 时停止充电。"},
           {1006, u"电池信息"},
           {1007, u"未安装电池。"},
           {1008, u"已安装一块电池。"},
           {1009, u"已安装两块电池。"},
           {1010, u"在 %d%% 到 %d%% 之间充电。"},
           {1011, u"充电已停止。"},
           {1012, u"电量：%d%%"},
           {1013, u"电池 1 电量：%d%%"},
           {1014, u"电池 2 电量：%d%%"},
           {1015, u"剩余 %d%%"},
           {1016, u"电池 1：剩余 %d%%"},
           {1017, u"电池 2：剩余 %d%%"},
           {1018, u"剩余 %d.%d 小时，共 %d.%d 小时"},
           {1019, u"电池 1：剩余 %d.%d 小时，共 %d.%d 小时"},
           {1020, u"电池 2：剩余 %d.%d 小时，共 %d.%d 小时"},
           {1021, u"无法读取电池状态。"},
           {1022, u"电池正在老化。"},
           {1023, u"应更换电池。"},
           {1024, u"电池温度升高。"},
           {1025, u"电池未充电。"},
           {1026, u"电池已耗损，仍在保修期内。"},
           {1027, u"这不是原装电池。"},
           {1028, u"正在校准电池。"},
           {1029, u"电池"},
           {1030, u"电池 1"},
           {1031, u"电池 2"},
           {1032, u"电池已耗损，保修期已过。"},
           {1033, u"电池已达到充电循环次数上限。"},
           {1034, u"电池保养已开启。"},
           {1035, u"电池保养已关闭。"},
       }},
  };
  return languages;
}

// Folder "JP" gives "[JP] ", so setting 400 reads "[JP] Never" there. The mark tells which copy an
// English text was loaded from.
std::u16string Prefix(std::u16string_view folder) { return u"[" + std::u16string(folder) + u"] "; }

}  // namespace

// The parts are joined as they stand, so installDir comes without a trailing backslash; otherwise
// the path holds two in a row and no longer equals the plain spelling.
std::u16string LanguageLibraryPath(const Profile& profile, std::u16string_view folder) {
  return profile.installDir + u"\\" + std::u16string(folder) + u"\\" + kLanguageLibraryFile;
}

// A folder's own battery text wins and is returned unmarked; whatever else is known comes back in
// English with the folder's mark. For "GR", id 1029 gives "Akku" and id 400 gives "[GR] Never".
// For a folder without a translation, such as "XX", id 1029 gives "[XX] Battery". An id in neither
// table gives an empty string.
std::u16string LanguageText(std::u16string_view folder, UINT id) {
  const auto& languages = BatteryTexts();
  if (const auto language = languages.find(folder); language != languages.end()) {
    if (const auto it = language->second.find(id); it != language->second.end()) return it->second;
  }
  // The "US" folder reaches this loop too, because setting names are not among its battery texts:
  // its id 400 reads "[US] Never". The at() call throws if the "US" entry is ever taken out of the
  // table. The order of the two sets does not matter while their ids stay distinct.
  for (const Texts* english : {&SettingTexts(), &languages.at(u"US")}) {
    if (const auto it = english->find(id); it != english->end()) return Prefix(folder) + it->second;
  }
  // No entry of the tables is itself empty, so an empty result can only mean that the id is
  // unknown.
  return std::u16string();
}

// Works folder by folder: collect the texts, write the file if asked to, register the component.
// An exception stops the loop, and the folders handled before it stay written and registered. With
// any value of files other than Put, the drive is left alone and only the registration happens.
void InstallLanguageLibrary(const Profile& profile, Files files) {
  for (const auto& folder : profile.languageFolders) {
    emu::loader::Component component;
    // The same path is what the loader matches and where the file is written, so the two cannot
    // drift apart.
    component.match = LanguageLibraryPath(profile, folder);
    // The "US" table serves here only as the list of battery ids; the texts come from
    // LanguageText. With 20 setting ids and 36 battery ids, each component gets 56 strings. An id
    // added to a translation but not to "US" would never reach a component.
    for (const Texts* ids : {&SettingTexts(), &BatteryTexts().at(u"US")}) {
      // LanguageText cannot come back empty here, as each id is taken from a table that it
      // searches.
      for (const auto& entry : *ids) component.strings[entry.first] = LanguageText(folder, entry.first);
    }
    // PutFile is reached only for Files::Put, because the left side of the condition is tested
    // first. The content names the folder, so the copies differ from each other on the drive.
    // Writing before registering means that a failed write leaves no component registered by this
    // round.
    if (files == Files::Put && !PutFile(component.match, "language resources " + ToUtf8(folder) + "\n")) {
      throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
    }
    // The move comes last because the write and its error message still need component.match. Each
    // round starts with a new component, so no strings carry over from one folder to the next.
    emu::loader::RegisterComponent(std::move(component));
  }
}

}  // namespace notebook
