// The subgroups and settings the operating system offers, with their names,
// choices or ranges and the defaults of the three schemes it ships.
#include <string>
#include <vector>

#include "emu/registry.h"
#include "powrprof_store.h"
#include "win_powrprof.h"

namespace emu::powrprof {
namespace {

// Both fields are views, not copies. The catalog fills them from string literals, which live as
// long as the program; a text built at run time would have to outlive the catalog.
struct PossibleValue {
  std::u16string_view name;
  std::u16string_view description;
};

// Bounds are inclusive. A default Range, written {} in the tables, fills the place in settings
// that list choices, where WriteSetting does not read it.
struct Range {
  DWORD min = 0;
  DWORD max = 0;
  DWORD increment = 1;
  std::u16string_view units;
};

// One default for mains power and one for battery, in that order: {1200, 600} for the hard disk is
// 1200 seconds on mains and 600 on battery.
struct Pair {
  DWORD ac;
  DWORD dc;
};

// The catalog fills this by position, so moving or inserting a field means changing the rows too.
// For a setting with choices the pairs hold indexes into its list; for the others they hold plain
// values in the units of the range.
struct Setting {
  GUID guid;
  std::u16string_view name;
  std::u16string_view description;
  // Possible value i has the value i; a setting without choices has a range.
  std::vector<PossibleValue> values;
  // Written to the registry only when the list of choices is empty.
  Range range;
  // The order of the three pairs in a row is balanced, power saver, high performance. WriteSetting
  // ties them to the GUIDs of the schemes, so swapping two pairs gives one scheme the defaults of
  // another without any compile error.
  Pair balanced, saver, high;
};

// The subgroup's GUID is part of the key of its settings, so moving a setting to another subgroup
// also moves where it is stored and looked up.
struct Subgroup {
  GUID guid;
  std::u16string_view name;
  std::u16string_view description;
  std::vector<Setting> settings;
};

// The position is the stored value: Off is 0 and On is 1. Swapping the entries would turn round
// the defaults of the settings that share this list.
const std::vector<PossibleValue> kOffOn = {{u"Off", u"Off"}, {u"On", u"On"}};
// Shared by the lid, the power and sleep buttons and both battery actions. Their defaults are
// positions here: {2, 2} for the critical battery is Hibernate, {1, 1} for the lid is Sleep. The
// Start menu button has its own list without "Do nothing", so there 0 means Sleep.
const std::vector<PossibleValue> kActions = {{u"Do nothing", u"Do nothing"},
                                             {u"Sleep", u"Enter sleep"},
                                             {u"Hibernate", u"Hibernate"},
                                             {u"Shut down", u"Shut down"}};
// The range spans the whole DWORD, so no time-out is refused as out of range. Zero must stay
// inside it because defaults use it, such as "Sleep after" on mains in the high performance
// scheme.
constexpr Range kSeconds{0, 0xFFFFFFFF, 1, u"Seconds"};
constexpr Range kPercent{0, 100, 1, u"%"};

// Builds the whole catalog anew for each call and returns it by value. A row reads GUID, name,
// description, choices, range, then the three pairs of defaults, with {} for whichever of choices
// and range does not apply. The slide show, for example, has {0, 1}, {1, 1}, {0, 0}: balanced
// shows it on mains and pauses it on battery, the saver pauses it on both, and high performance
// shows it on both.
std::vector<Subgroup> Catalog(const SettingCatalogOptions& options) {
  std::vector<Subgroup> catalog = {
      {NO_SUBGROUP_GUID, u"Settings belonging to no subgroup", u"Settings that belong to no subgroup.",
       {{GUID_LOCK_CONSOLE_ON_WAKE, u"Require a password on wakeup",
         u"Specify whether the user is asked for a password when the computer wakes from sleep.",
         {{u"No", u"Don't require a password"}, {u"Yes", u"Require a password"}}, {}, {1, 1}, {1, 1}, {1, 1}}}},
      {GUID_DISK_SUBGROUP, u"Hard disk", u"Power settings for the hard disk.",
       {{GUID_DISK_POWERDOWN_TIMEOUT, u"Turn off hard disk after",
         u"Specify how long the hard disk may be idle before it is turned off.", {}, kSeconds, {1200, 600},
         {1200, 300}, {1200, 1200}}}},
      {GUID_DESKTOP_BACKGROUND_SUBGROUP, u"Desktop background settings",
       u"Power settings for the desktop background.",
       {{GUID_DESKTOP_SLIDESHOW, u"Slide show",
         u"Specify whether the desktop background slide show is available or paused.",
         {{u"Available", u"Available"}, {u"Paused", u"Paused"}}, {}, {0, 1}, {1, 1}, {0, 0}}}},
      {GUID_SLEEP_SUBGROUP, u"Sleep", u"Settings for how the computer sleeps and wakes.",
       {{GUID_STANDBY_TIMEOUT, u"Sleep after", u"Specify how long the computer may be idle before it goes to sleep.",
         {}, kSeconds, {1800, 900}, {900, 600}, {0, 1800}},
        {GUID_HIBERNATE_TIMEOUT, u"Hibernate after",
         u"Specify how long the computer sleeps before it hibernates.", {}, kSeconds, {0, 10800}, {0, 10800},
         {0, 10800}},
        {GUID_HIBERNATE_FASTS4_POLICY, u"Allow hybrid sleep",
         u"Hybrid sleep keeps the memory powered and also writes it to the disk.", kOffOn, {}, {0, 0}, {0, 0},
         {0, 0}},
        {GUID_CRITICAL_POWER_TRANSITION, u"Critical power transition",
         u"Specify whether the computer hibernates at once when the power becomes critical.", kOffOn, {}, {1, 1},
         {1, 1}, {1, 1}},
        {GUID_ALLOW_RTC_WAKE, u"Allow wake timers", u"Specify whether timed events may wake the computer.",
         {{u"Disable", u"Disable"}, {u"Enable", u"Enable"}}, {}, {1, 1}, {1, 1}, {1, 1}}}},
      {GUID_SYSTEM_BUTTON_SUBGROUP, u"Power buttons and lid", u"Settings for the power buttons and the lid.",
       {{GUID_LIDCLOSE_ACTION, u"Lid close action", u"Specify what happens when the lid is closed.", kActions, {},
         {1, 1}, {1, 1}, {1, 1}},
        {GUID_POWERBUTTON_ACTION, u"Power button action", u"Specify what happens when the power button is pressed.",
         kActions, {}, {1, 1}, {1, 1}, {1, 1}},
        {GUID_SLEEPBUTTON_ACTION, u"Sleep button action", u"Specify what happens when the sleep button is pressed.",
         kActions, {}, {1, 1}, {1, 1}, {1, 1}},
        {GUID_USERINTERFACEBUTTON_ACTION, u"Start menu power button",
         u"Specify what the power button of the Start menu does.",
         {{u"Sleep", u"Enter sleep"}, {u"Hibernate", u"Hibernate"}, {u"Shut down", u"Shut down"}}, {}, {0, 0},
         {0, 0}, {0, 0}}}},
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, u"Processor power management",
       u"Settings for the processor's performance states.",
       {{GUID_PROCESSOR_THROTTLE_MINIMUM, u"Minimum processor state",
         u"Specify the lowest performance state of the processor, in percent.", {}, kPercent, {5, 5}, {5, 5},
         {100, 100}},
        {GUID_PROCESSOR_THROTTLE_MAXIMUM, u"Maximum processor state",
         u"Specify the highest performance state of the processor, in percent.", {}, kPercent, {100, 100},
         {100, 100}, {100, 100}},
        {GUID_SYSTEM_COOLING_POLICY, u"System cooling policy",
         u"Specify whether the fan speeds up before the processor slows down.",
         {{u"Passive", u"Slow the processor before speeding up the fan"},
          {u"Active", u"Speed up the fan before slowing the processor"}},
         {}, {1, 0}, {0, 0}, {1, 1}}}},
      {GUID_VIDEO_SUBGROUP, u"Display", u"Settings for the display.",
       {{GUID_VIDEO_POWERDOWN_TIMEOUT, u"Turn off display after",
         u"Specify how long the computer may be idle before the display is turned off.", {}, kSeconds, {600, 300},
         {300, 120}, {900, 600}},
        {GUID_VIDEO_ADAPTIVE_POWERDOWN, u"Adaptive display",
         u"Lengthen the display time-out when the user turns the display back on quickly.", kOffOn, {}, {1, 1},
         {1, 1}, {0, 0}},
        {GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, u"Display brightness",
         u"Specify the brightness of the display.", {}, kPercent, {100, 40}, {50, 40}, {100, 75}},
        {GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS, u"Dimmed display brightness",
         u"Specify the brightness of the dimmed display.", {}, kPercent, {50, 50}, {50, 50}, {50, 50}},
        {GUID_VIDEO_DIM_TIMEOUT, u"Dim display after",
         u"Specify how long the computer may be idle before the display is dimmed.", {}, kSeconds, {300, 120},
         {180, 60}, {600, 300}},
        {GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS, u"Enable adaptive brightness",
         u"Let the ambient light sensors adjust the display brightness.", kOffOn, {}, {1, 1}, {1, 1}, {0, 0}}}},
      {GUID_BATTERY_SUBGROUP, u"Battery", u"Settings for the battery levels and what happens at them.",
       {{GUID_BATTERY_DISCHARGE_ACTION_0, u"Critical battery action",
         u"Specify what happens when the battery reaches the critical level.", kActions, {}, {2, 2}, {2, 2}, {2, 2}},
        {GUID_BATTERY_DISCHARGE_LEVEL_0, u"Critical battery level",
         u"Specify the charge, in percent, at which the battery is critical.", {}, kPercent, {5, 5}, {5, 5}, {5, 5}},
        {GUID_BATTERY_DISCHARGE_FLAGS_0, u"Critical battery notification",
         u"Specify whether the user is told when the battery becomes critical.", kOffOn, {}, {1, 1}, {1, 1}, {1, 1}},
        {GUID_BATTERY_DISCHARGE_ACTION_1, u"Low battery action",
         u"Specify what happens when the battery reaches the low level.", kActions, {}, {0, 0}, {0, 0}, {0, 0}},
        {GUID_BATTERY_DISCHARGE_LEVEL_1, u"Low battery level",
         u"Specify the charge, in percent, at which the battery is low.", {}, kPercent, {10, 10}, {10, 10},
         {10, 10}},
        {GUID_BATTERY_DISCHARGE_FLAGS_1, u"Low battery notification",
         u"Specify whether the user is told when the battery becomes low.", kOffOn, {}, {1, 1}, {1, 1}, {1, 1}},
        {GUID_BATTERY_RESERVE_LEVEL, u"Reserve battery level",
         u"Specify the charge, in percent, at which the reserve power warning appears.", {}, kPercent, {7, 7},
         {7, 7}, {7, 7}}}},
  };
  // The vendor subgroups are added only on request, after the common ones. The defaults are
  // positions in the list just above them: {2, 1} makes balanced use Maximum Performance on mains
  // and Balanced on battery.
  if (options.intelGraphics)
    catalog.push_back({GUID_INTEL_GRAPHICS_SUBGROUP, u"Intel(R) Graphics Settings", u"Intel(R) Graphics Settings",
                       {{GUID_INTEL_GRAPHICS_POWER_PLAN, u"Intel(R) Graphics Power Plan",
                         u"Specify the power plan of the graphics driver.",
                         {{u"Maximum Battery Life", u"Maximum Battery Life"},
                          {u"Balanced", u"Balanced"},
                          {u"Maximum Performance", u"Maximum Performance"}},
                         {}, {2, 1}, {1, 0}, {2, 2}}}});
  if (options.nvidiaGpu) {
    std::vector<PossibleValue> timeouts;
    // The position in this array becomes the value of the choice, not the number of minutes. A new
    // entry in the middle would shift the later values and change what the defaults below select.
    static const std::u16string_view kTimeouts[] = {u"Immediately", u"1 minute",   u"2 minutes",  u"3 minutes",
                                                    u"5 minutes",   u"10 minutes", u"15 minutes", u"20 minutes",
                                                    u"30 minutes",  u"Never"};
    // The same text serves as name and description.
    for (auto t : kTimeouts) timeouts.push_back({t, t});
    // The time-out defaults index the list built above: balanced has {4, 1}, which is 5 minutes on
    // mains and 1 minute on battery, and high performance has {9, 4}, which is Never and 5
    // minutes. Deep idle is the one setting here with a range instead of choices.
    catalog.push_back(
        {GUID_NVIDIA_GPU_SUBGROUP, u"NVIDIA GPU settings", u"Power settings of the discrete graphics processor.",
         {{GUID_NVIDIA_HYBRID_GRAPHICS, u"Hybrid graphics", u"Specify which graphics processor runs the display.",
           {{u"Power saving", u"Integrated graphics"}, {u"Performance", u"Discrete graphics"}}, {}, {1, 0}, {0, 0},
           {1, 1}},
          {GUID_NVIDIA_DISCRETE_GPU_TIMEOUT, u"Discrete GPU time-out",
           u"Specify how long the discrete graphics processor may be idle before it is turned off.", timeouts, {},
           {4, 1}, {1, 0}, {9, 4}},
          {GUID_NVIDIA_GPU_DEEP_IDLE, u"Deep idle", u"Specify the deep idle level of the graphics processor.", {},
           kPercent, {0, 0}, {0, 0}, {0, 0}}}});
  }
  return catalog;
}

// Stores the defaults below the setting's own key, in one subkey for each scheme GUID. They are
// kept apart from the values a scheme holds itself, so installing the catalog does not write into
// the schemes' own settings.
void WriteDefaults(const std::u16string& key, const GUID& scheme, Pair pair) {
  const std::u16string defaults = key + u"\\DefaultPowerSchemeValues\\" + powrprof_impl::KeyName(scheme);
  registry::SetDword(defaults, u"ACSettingIndex", pair.ac);
  registry::SetDword(defaults, u"DCSettingIndex", pair.dc);
}

// Index and value are separate: the index names the key, the value is what is stored in
// SettingValue. For the built-in catalog they are equal, while AddPossibleValue lets its caller
// choose another value.
void WritePossibleValue(const std::u16string& settingKey, ULONG index, std::u16string_view name,
                        std::u16string_view description, DWORD value) {
  const std::u16string key = powrprof_impl::PossibleValueKey(settingKey, index);
  registry::SetString(key, u"FriendlyName", name);
  registry::SetString(key, u"Description", description);
  registry::SetDword(key, u"SettingValue", value);
}

// Writes either a range or a list of choices, never both. Readers depend on this: IsAcceptable
// decides by the presence of the PossibleValues key how a new value is checked, and the range
// functions find no bounds on a setting with choices.
void WriteSetting(const GUID& subgroup, const Setting& setting) {
  const std::u16string key = SettingKey(subgroup, setting.guid);
  registry::SetString(key, u"FriendlyName", setting.name);
  registry::SetString(key, u"Description", setting.description);
  if (setting.values.empty()) {
    registry::SetDword(key, u"ValueMin", setting.range.min);
    registry::SetDword(key, u"ValueMax", setting.range.max);
    registry::SetDword(key, u"ValueIncrement", setting.range.increment);
    registry::SetString(key, u"ValueUnits", setting.range.units);
  }
  // The loop counter is passed twice, as the index of the key and as the stored value.
  for (ULONG i = 0; i < setting.values.size(); ++i)
    WritePossibleValue(key, i, setting.values[i].name, setting.values[i].description, i);
  // The GUIDs are named after how much power is saved, not after speed: the most savings is the
  // power saver and the least is high performance.
  WriteDefaults(key, GUID_TYPICAL_POWER_SAVINGS, setting.balanced);
  WriteDefaults(key, GUID_MAX_POWER_SAVINGS, setting.saver);
  WriteDefaults(key, GUID_MIN_POWER_SAVINGS, setting.high);
}

}  // namespace

// Writes the catalog into the registry, where the other power functions look up subgroups and
// settings; the structures themselves are dropped afterwards. Nothing is deleted first, so
// installing with fewer options does not take out a vendor subgroup written earlier.
void InstallSettingCatalog(const SettingCatalogOptions& options) {
  for (const Subgroup& subgroup : Catalog(options)) {
    const std::u16string key = SubgroupKey(subgroup.guid);
    registry::SetString(key, u"FriendlyName", subgroup.name);
    registry::SetString(key, u"Description", subgroup.description);
    for (const Setting& setting : subgroup.settings) WriteSetting(subgroup.guid, setting);
  }
}

// Adds one choice to a setting that already exists and answers its index, or nothing when the
// setting is unknown, so that no stray setting key is created. The name also serves as the
// description.
std::optional<ULONG> AddPossibleValue(const GUID& subgroup, const GUID& setting, std::u16string_view name,
                                      DWORD value) {
  const std::u16string key = SettingKey(subgroup, setting);
  if (!registry::KeyExists(key)) return std::nullopt;
  // Takes the first index without a key. After the four power actions, 0 to 3, the new choice gets
  // 4; if only 0 and 2 were present it would fill the gap at 1.
  ULONG index = 0;
  while (registry::KeyExists(powrprof_impl::PossibleValueKey(key, index))) ++index;
  WritePossibleValue(key, index, name, name, value);
  // Callers need this index and not the value they passed in, because a scheme stores the index of
  // the choice.
  return index;
}

}  // namespace emu::powrprof
