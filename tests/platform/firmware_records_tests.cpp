// The records the wrapper exchanges with the library: every get record is
// handed over zeroed and of its full size, every field is read at its offset,
// and every set record carries exactly the fields it should. A scripted
// library fills each record from a byte image and keeps what it was given.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "emu/files.h"
#include "emu/loader.h"
#include "emu/registry.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "platform/FirmwareRecord.h"
#include "windows.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr char16_t kDir[] = u"C:\\Scripted";

// One library export and the number of bytes in the record it takes.
struct ExportShape {
  const char* name;
  size_t size;
};
// SM_GetDischargeStatus has to stay last. RecordExports is given the indexes before it, and
// ScriptedDischarge finds it as size() - 1. New entries go above it, and the array size must grow
// with them.
constexpr std::array<ExportShape, 15> kShapes = {{
    {"SM_GetLCDBrightnessStatus", 16},
    {"SM_SetLCDBrightnessStatus", 16},
    {"SM_GetSoundStatus", 66},
    {"SM_GetFANControlStatus", 40},
    {"SM_SetFANControlStatus", 40},
    {"SM_GetCPUPerfControlStatus", 16},
    {"SM_SetCPUPerfControlStatus", 16},
    {"SM_GetDockingOption", 40},
    {"SM_GetCPUPowerSavingOption", 24},
    {"SM_GetPCIBusPowerSavingOption", 16},
    {"SM_GetKeyboardLightControl", 16},
    {"SM_GetKeyboardBacklightControl", 16},
    {"SM_GetAirplaneModeStatus", 8},
    {"SM_SetAirplaneModeStatus", 8},
    {"SM_GetDischargeStatus", 32},
}};

// Everything the scripted exports read and write, keyed by export name. A test fills images and
// answers before it calls the wrapper and looks at received and dischargeIndexes afterwards.
struct Script {
  std::map<std::string, Bytes> images;  // what a call leaves in the record
  std::map<std::string, DWORD> answers; // what it returns (0 unless set)
  // One copy per call, in call order, taken as the record arrived.
  std::map<std::string, std::vector<Bytes>> received;
  std::vector<DWORD> dischargeIndexes;
};
// Global because the exports are plain functions that get no context from their caller. SetUp
// replaces it, so nothing carries over between tests.
Script g_script;

// A name that is not in kShapes gives 0. Image would then build an empty vector and write any
// field past its end, so names in the tables must match kShapes exactly.
size_t SizeOf(const std::string& name) {
  for (const ExportShape& s : kShapes) {
    if (name == s.name) return s.size;
  }
  return 0;
}

// Common body of the record exports: keeps the incoming bytes, lays the scripted image over the
// record and returns the scripted answer. The caller's buffer must hold at least the size listed
// for that shape.
DWORD Play(size_t shape, BYTE* record) {
  const ExportShape& s = kShapes[shape];
  // Has to come before the image is written, or the log would show the library's own output
  // instead of what the wrapper sent.
  g_script.received[s.name].emplace_back(record, record + s.size);
  const Bytes& image = g_script.images[s.name];
  // Bounded by both sizes: a short or absent image leaves the remaining bytes as they came, and a
  // long one cannot run past the record.
  for (size_t i = 0; i < image.size() && i < s.size; ++i) record[i] = image[i];
  // Looking up a name with no answer inserts 0, which the wrapper takes as success.
  return g_script.answers[s.name];
}

// An export receives nothing but the record, so it cannot tell which name it was called under. One
// instantiation per index builds that knowledge into the function itself.
template <size_t I>
DWORD Scripted(BYTE* record) {
  return Play(I, record);
}

// Separate from Scripted because this export takes an index ahead of the record.
DWORD ScriptedDischarge(DWORD index, BYTE* record) {
  g_script.dischargeIndexes.push_back(index);
  return Play(kShapes.size() - 1, record);
}

// This export and the next take no record, so their calls leave nothing in received; the whole
// answer is the scripted DWORD.
DWORD ScriptedIsUEFI() { return g_script.answers["SM_IsUEFI"]; }
DWORD ScriptedBiosBuildID() { return g_script.answers["SM_GetBiosBuildID"]; }

// Expands to one map entry per index, pairing the name in kShapes[I] with the function built for
// the same I.
template <size_t... I>
std::map<std::string, void*> RecordExports(std::index_sequence<I...>) {
  return {{kShapes[I].name, reinterpret_cast<void*>(&Scripted<I>)}...};
}

// An image of the record's size: every byte the background, then the fields.
struct Field {
  size_t offset;
  // At most 4, because the value is a DWORD and is shifted down by 8 bits for each byte.
  size_t width;
  DWORD value;
};
// Fields are written lowest byte first and later ones overwrite earlier ones. {12, 2, 0x0107} puts
// 07 at offset 12 and 01 at 13. Offset plus width must stay within size, as nothing here checks
// it.
Bytes Image(size_t size, BYTE background, std::vector<Field> fields) {
  Bytes bytes(size, background);
  for (const Field& f : fields) {
    for (size_t i = 0; i < f.width; ++i) bytes[f.offset + i] = static_cast<BYTE>(f.value >> (8 * i));
  }
  return bytes;
}

class FirmwareRecords : public testing::Test {
 protected:
  // The order matters: the script is reset, then the library, registry value and ini file are put
  // in place, and only then is the wrapper built, since it is expected to be loaded as soon as it
  // exists.
  void SetUp() override {
    g_script = Script();
    emu::loader::Component component;
    component.match = std::u16string(kDir) + u"\\ZOXIF64V.Dll";
    // Covers 14 of the 15 shapes. The discharge export is added by hand on the next line because
    // its signature differs.
    component.exports = RecordExports(std::make_index_sequence<kShapes.size() - 1>());
    component.exports["SM_GetDischargeStatus"] = reinterpret_cast<void*>(&ScriptedDischarge);
    component.exports["SM_IsUEFI"] = reinterpret_cast<void*>(&ScriptedIsUEFI);
    component.exports["SM_GetBiosBuildID"] = reinterpret_cast<void*>(&ScriptedBiosBuildID);
    ASSERT_TRUE(emu::files::PutBytes(component.match, "scripted"));
    emu::loader::RegisterComponent(std::move(component));
    // The lid-beep capability and file, so that the sound record's beep fields are read.
    ASSERT_TRUE(emu::registry::SetDword(u"HKLM\\SOFTWARE\\KORR\\KORRZT", u"CapaLidBeep", 1));
    ASSERT_TRUE(emu::files::PutText(std::u16string(kDir) + u"\\Lidbeep.ini", u"[LidCloseBeep]\r\nStatus=1\r\n"));
    wrapper_ = std::make_unique<CZoltExtDllQkpwr>(CString(kDir));
    ASSERT_TRUE(wrapper_->IsLoaded());
  }

  // An export that was never called gives an empty list, not an error. The reference points into
  // the live log, so clearing received invalidates it.
  static const std::vector<Bytes>& Received(const std::string& name) { return g_script.received[name]; }

  std::unique_ptr<CZoltExtDllQkpwr> wrapper_;
};

struct ReadCase {
  const char* label;
  const char* exportName;
  // Fills all bytes that no field covers, so a read at a wrong offset picks up this value.
  BYTE background;
  std::vector<Field> fields;
  std::function<DWORD(CZoltExtDllQkpwr&)> read;
  DWORD expected;
};

// Folds success and level into one number for the table. 0xDEAD means that the call failed, or
// that it reported success without writing a level.
DWORD Brightness(CZoltExtDllQkpwr& w, DWORD which) {
  DWORD level = 0xDEAD;
  return w.GetLCDBrightness(&level, which) ? level : 0xDEAD;
}

// Examples of how the expected values arise. Fan capabilities are bits for the DWORDs at 4, 8 and
// 12, where any nonzero value counts: 7, 0 and 0x100 give 1 + 4 = 5. Fan and processor modes are
// the stored word plus 1, and a word beyond the last mode, 3 for the fan or 4 for the processor,
// gives 0. The processor mode also needs nonzero DWORDs at 0 and 8. A backlight flag of 0x01000000
// at offset 1 has its only set byte at offset 4, so the full width must be read.
TEST_F(FirmwareRecords, FieldsAreReadAtTheirOffsets) {
  // Boolean fields are tried as 0 on a background of set bits and as set on a
  // zero background, so a read one byte off gives the other answer.
  const std::vector<ReadCase> cases = {
      {"highest level", "SM_GetLCDBrightnessStatus", 0x5A, {{8, 4, 1}, {12, 2, 0x0107}, {14, 2, 0x0203}},
       [](auto& w) { return Brightness(w, 0); }, 0x0107},
      {"current level", "SM_GetLCDBrightnessStatus", 0x5A, {{8, 4, 1}, {12, 2, 0x0107}, {14, 2, 0x0203}},
       [](auto& w) { return Brightness(w, 1); }, 0x0203},
      {"brightness not controlled", "SM_GetLCDBrightnessStatus", 0x5A, {{8, 4, 0}},
       [](auto& w) { return Brightness(w, 1); }, 0xDEAD},
      {"sound only", "SM_GetSoundStatus", 0x00, {{18, 4, 1}}, [](auto& w) { return w.GetSoundStatus(); }, 1},
      {"no sound, beep capable", "SM_GetSoundStatus", 0x00, {{50, 4, 1}, {54, 4, 1}},
       [](auto& w) { return w.GetSoundStatus(); }, 2},
      {"nothing on set bits", "SM_GetSoundStatus", 0xFF, {{18, 4, 0}, {50, 4, 0}},
       [](auto& w) { return w.GetSoundStatus(); }, 0},
      {"no fan control", "SM_GetFANControlStatus", 0x5A, {{0, 4, 0}},
       [](auto& w) { return w.GetFanCapabilities(); }, 0},
      {"fan capability 1 only", "SM_GetFANControlStatus", 0x00, {{0, 4, 1}, {8, 4, 1}},
       [](auto& w) { return w.GetFanCapabilities(); }, 2},
      {"fan capabilities 0 and 2", "SM_GetFANControlStatus", 0x5A, {{4, 4, 7}, {8, 4, 0}, {12, 4, 0x100}},
       [](auto& w) { return w.GetFanCapabilities(); }, 5},
      {"fan mode 0", "SM_GetFANControlStatus", 0x5A, {{16, 2, 0}}, [](auto& w) { return w.GetFanMode(); }, 1},
      {"fan mode 2", "SM_GetFANControlStatus", 0x5A, {{16, 2, 2}}, [](auto& w) { return w.GetFanMode(); }, 3},
      {"fan mode 3", "SM_GetFANControlStatus", 0x00, {{16, 2, 3}}, [](auto& w) { return w.GetFanMode(); }, 0},
      {"processor mode 3", "SM_GetCPUPerfControlStatus", 0x5A, {{14, 2, 3}},
       [](auto& w) { return w.GetCPUPerfMode(); }, 4},
      {"processor mode 0", "SM_GetCPUPerfControlStatus", 0x00, {{0, 4, 1}, {8, 4, 1}},
       [](auto& w) { return w.GetCPUPerfMode(); }, 1},
      {"processor mode 4", "SM_GetCPUPerfControlStatus", 0x00, {{0, 4, 1}, {8, 4, 1}, {14, 2, 4}},
       [](auto& w) { return w.GetCPUPerfMode(); }, 0},
      {"processor control absent", "SM_GetCPUPerfControlStatus", 0x5A, {{0, 4, 0}, {14, 2, 1}},
       [](auto& w) { return w.GetCPUPerfMode(); }, 0},
      {"processor control disabled", "SM_GetCPUPerfControlStatus", 0x5A, {{8, 4, 0}, {14, 2, 1}},
       [](auto& w) { return w.GetCPUPerfMode(); }, 0},
      {"docking off", "SM_GetDockingOption", 0x5A, {{24, 4, 0}}, [](auto& w) { return w.GetDockingOption(); }, 0},
      {"docking on", "SM_GetDockingOption", 0x00, {{24, 4, 0x80000000}},
       [](auto& w) { return w.GetDockingOption(); }, 1},
      {"processor saving off", "SM_GetCPUPowerSavingOption", 0x5A, {{16, 4, 0}},
       [](auto& w) { return w.GetCPUPowerSavingOption(); }, 0},
      {"processor saving on", "SM_GetCPUPowerSavingOption", 0x00, {{16, 4, 1}},
       [](auto& w) { return w.GetCPUPowerSavingOption(); }, 1},
      {"bus saving off", "SM_GetPCIBusPowerSavingOption", 0x5A, {{0, 4, 0}},
       [](auto& w) { return w.GetPCIBusPowerSavingOption(); }, 0},
      {"bus saving on", "SM_GetPCIBusPowerSavingOption", 0x00, {{0, 4, 1}},
       [](auto& w) { return w.GetPCIBusPowerSavingOption(); }, 1},
      {"light capable", "SM_GetKeyboardLightControl", 0x00, {{1, 4, 1}, {5, 4, 1}},
       [](auto& w) { return w.IsKeyboardLightCapable(); }, 1},
      {"light first flag clear", "SM_GetKeyboardLightControl", 0x5A, {{1, 4, 0}},
       [](auto& w) { return w.IsKeyboardLightCapable(); }, 0},
      {"light second flag clear", "SM_GetKeyboardLightControl", 0x5A, {{5, 4, 0}},
       [](auto& w) { return w.IsKeyboardLightCapable(); }, 0},
      {"light state", "SM_GetKeyboardLightControl", 0x00, {{13, 1, 1}},
       [](auto& w) { return w.GetKeyboardLightState(); }, 1},
      {"backlight capable", "SM_GetKeyboardBacklightControl", 0x00, {{1, 4, 0x01000000}, {5, 4, 1}},
       [](auto& w) { return w.IsKeyboardBacklightCapable(); }, 1},
      {"backlight second flag clear", "SM_GetKeyboardBacklightControl", 0x5A, {{5, 4, 0}},
       [](auto& w) { return w.IsKeyboardBacklightCapable(); }, 0},
      {"backlight level", "SM_GetKeyboardBacklightControl", 0x5A, {{13, 1, 3}},
       [](auto& w) { return w.GetKeyboardBacklightLevel(); }, 3},
      {"airplane state is the whole word", "SM_GetAirplaneModeStatus", 0x00, {{4, 4, 0x00010003}},
       [](auto& w) { return w.GetAirplaneMode(); }, 0x00010003},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    g_script.images[c.exportName] = Image(SizeOf(c.exportName), c.background, c.fields);
    // Cleared for each case, so the checks below see only the records of this read.
    g_script.received.clear();
    EXPECT_EQ(c.read(*wrapper_), c.expected);
    // Handed over zeroed: nothing of an earlier call or the stack reaches the library.
    for (const Bytes& record : Received(c.exportName)) EXPECT_EQ(record, Bytes(record.size(), 0));
    // The loop above passes when no record arrived at all, so a read that never reached its export
    // is caught here.
    EXPECT_FALSE(Received(c.exportName).empty());
  }
}

TEST_F(FirmwareRecords, TheLowSixteenBitsAreTheStatus) {
  struct Case {
    DWORD answer;
    DWORD status;
  };
  // Only the lower half counts: 0x00020005 becomes 5, and 0xFFFF0000 becomes 0 and so means
  // success.
  for (const Case c : {Case{0, 0}, Case{0x00010000, 0}, Case{0xFFFF0000, 0}, Case{0x00020005, 5}, Case{0xFFFF, 0xFFFF}}) {
    SCOPED_TRACE(c.answer);
    g_script.answers["SM_SetFANControlStatus"] = c.answer;
    g_script.answers["SM_IsUEFI"] = c.answer;
    g_script.answers["SM_GetBiosBuildID"] = c.answer;
    EXPECT_EQ(wrapper_->SetFanMode(2), c.status);
    EXPECT_EQ(wrapper_->IsUEFI(), c.status);
    EXPECT_EQ(wrapper_->GetBiosBuildID(), c.status);
  }
  // A get whose status has only high bits set succeeded.
  g_script.answers["SM_GetDockingOption"] = 0x00070000;
  // The image stays the same for both calls below, so only the answer decides: 0x00070000 lets the
  // set field through, while 0x00070001 is a failure and yields FALSE despite it.
  g_script.images["SM_GetDockingOption"] = Image(40, 0, {{24, 4, 1}});
  EXPECT_TRUE(wrapper_->GetDockingOption());
  g_script.answers["SM_GetDockingOption"] = 0x00070001;
  EXPECT_FALSE(wrapper_->GetDockingOption());
}

TEST_F(FirmwareRecords, SetRecordsCarryTheirFieldsOnly) {
  struct Case {
    const char* label;
    const char* exportName;
    std::function<DWORD(CZoltExtDllQkpwr&)> set;
    Bytes sent;
  };
  // Modes go out one lower than the caller's number: fan mode 3 is sent as 2, processor mode 4 as
  // 3. Processor mode 5 is still sent, with the word at 14 left at 0, so its record equals that of
  // mode 1. Fan modes out of range are refused instead, as the next test shows.
  const std::vector<Case> cases = {
      {"fan mode 1", "SM_SetFANControlStatus", [](auto& w) { return w.SetFanMode(1); }, Image(40, 0, {{16, 2, 0}})},
      {"fan mode 3", "SM_SetFANControlStatus", [](auto& w) { return w.SetFanMode(3); }, Image(40, 0, {{16, 2, 2}})},
      {"processor mode 1", "SM_SetCPUPerfControlStatus", [](auto& w) { return w.SetCPUPerfMode(1); },
       Image(16, 0, {{8, 4, 1}})},
      {"processor mode 4", "SM_SetCPUPerfControlStatus", [](auto& w) { return w.SetCPUPerfMode(4); },
       Image(16, 0, {{8, 4, 1}, {14, 2, 3}})},
      {"processor mode 5", "SM_SetCPUPerfControlStatus", [](auto& w) { return w.SetCPUPerfMode(5); },
       Image(16, 0, {{8, 4, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_script.received.clear();
    EXPECT_EQ(c.set(*wrapper_), 0u);
    // Fatal on failure because the next line indexes the first record. It also rules out a
    // repeated set.
    ASSERT_EQ(Received(c.exportName).size(), 1u);
    EXPECT_EQ(Received(c.exportName)[0], c.sent);
  }
}

TEST_F(FirmwareRecords, FanModesOutsideOneToThreeAreNotSent) {
  // The values just below and just above the range, and the largest DWORD.
  for (DWORD mode : {0u, 4u, 0xFFFFFFFFu}) {
    EXPECT_EQ(wrapper_->SetFanMode(mode), CZoltExtDll::kMissingStatus);
  }
  EXPECT_TRUE(Received("SM_SetFANControlStatus").empty());
}

TEST_F(FirmwareRecords, SetsHandBackTheRecordTheGetFilledWithOnlyTheirFieldChanged) {
  // The 0x5A background fills the bytes that no field names, so they too must come back unchanged.
  // The flag at 8 is 0, for which GetLCDBrightness reports failure, and the highest level is 9.
  // The set of 0x0102 goes out regardless of both.
  const Bytes brightness = Image(16, 0x5A, {{8, 4, 0}, {12, 2, 9}, {14, 2, 4}});
  g_script.images["SM_GetLCDBrightnessStatus"] = brightness;
  EXPECT_TRUE(wrapper_->SetLCDBrightness(0x0102));
  ASSERT_EQ(Received("SM_SetLCDBrightnessStatus").size(), 1u);
  Bytes expected = brightness;
  // The level sits at offset 14, low byte first, so 0x0102 is stored as 02 01.
  expected[14] = 0x02;
  expected[15] = 0x01;
  EXPECT_EQ(Received("SM_SetLCDBrightnessStatus")[0], expected);

  // The DWORD at 0 has to survive the set; only the state at 4 may change from 0 to 1.
  const Bytes airplane = Image(8, 0, {{0, 4, 0x11}, {4, 4, 0}});
  g_script.images["SM_GetAirplaneModeStatus"] = airplane;
  EXPECT_EQ(wrapper_->SetAirplaneMode(1), 0u);
  ASSERT_EQ(Received("SM_SetAirplaneModeStatus").size(), 1u);
  EXPECT_EQ(Received("SM_SetAirplaneModeStatus")[0], Image(8, 0, {{0, 4, 0x11}, {4, 4, 1}}));
}

TEST_F(FirmwareRecords, DischargeRecordIsClearedPassedWithTheIndexAndFilled) {
  qkpwr::Record<qkpwr::Discharge> record;
  // Leaves old data in the caller's record. The library must nevertheless receive 32 zero bytes,
  // which shows that the wrapper clears the record before the call.
  record.SetDword<qkpwr::Discharge::kState>(0xAAAAAAAA);
  g_script.images["SM_GetDischargeStatus"] = Image(32, 0, {{0, 4, 1}, {12, 4, 1}});
  // Only high bits are set, so the status expected below is 0.
  g_script.answers["SM_GetDischargeStatus"] = 0x00040000;
  EXPECT_EQ(wrapper_->GetDischargeStatus(2, record), 0u);
  EXPECT_EQ(g_script.dischargeIndexes, std::vector<DWORD>{2});
  EXPECT_EQ(Received("SM_GetDischargeStatus")[0], Bytes(32, 0));
  EXPECT_EQ(record.Dword<qkpwr::Discharge::kAvailable>(), 1u);
  EXPECT_EQ(record.Dword<qkpwr::Discharge::kState>(), 1u);
}

TEST(FirmwareRecordFields, AreLittleEndianAtAnyOffset) {
  FirmwareRecord<16> record;
  // Each byte holds 0x10 plus its own offset, so a value read back shows where it came from: the
  // DWORD at 1 takes bytes 11 12 13 14 and reads 0x14131211.
  for (size_t i = 0; i < record.kSize; ++i) record.Data()[i] = static_cast<BYTE>(0x10 + i);
  EXPECT_EQ(record.Dword<1>(), 0x14131211u);
  EXPECT_EQ(record.Dword<5>(), 0x18171615u);
  EXPECT_EQ(record.Word<14>(), 0x1F1Eu);
  EXPECT_EQ(record.Byte<13>(), 0x1Du);
  // An odd offset, so the write must work without alignment. It covers bytes 5 to 8, and the word
  // after it covers 11 and 12.
  record.SetDword<5>(0xA1B2C3D4);
  record.SetWord<11>(0xE5F6);
  const Bytes bytes(record.Data(), record.Data() + record.kSize);
  // The bytes next to both writes, 0x14, 0x19, 0x1A and 0x1D, must keep their first values, which
  // shows that neither write spills over.
  EXPECT_EQ(bytes, (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0xD4, 0xC3, 0xB2, 0xA1, 0x19, 0x1A, 0xF6, 0xE5, 0x1D, 0x1E,
                          0x1F}));
}

}  // namespace
