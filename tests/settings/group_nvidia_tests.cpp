// The NVIDIA GPU group: its three settings, and its availability, which asks
// the hybrid-graphics model once the subgroup itself is offered.
#include <gtest/gtest.h>

#include <memory>

#include "emu/machine.h"
#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"
#include "settings/CNVidiaGpu.h"
#include "settings/CNoActionHybridGraphics.h"
#include "settings/CreateHybridGraphics.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::kBalanced;
using setting_fixture::G;

constexpr char16_t kNlsKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS";

void SetNls(bool on) { ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"", on ? u"1" : u"0")); }

// A machine whose schemes hold no NVIDIA setting.
void WithoutNVidiaDriver() {
  emu::ResetMachine();
  emu::power::InstallDefaultSchemes();
  emu::powrprof::InstallSettingCatalog({.intelGraphics = true, .nvidiaGpu = false});
}

bool AskedForDeepIdle() {
  for (const auto& call : emu::powrprof::CallLog()) {
    if (call.setting.has_value() && IsEqualGUID(*call.setting, GUID_NVIDIA_GPU_DEEP_IDLE)) return true;
  }
  return false;
}

// The model the group is handed in the tests that decide what the model answers.
enum class Model { Capable, NotCapable, CannotBeMade };
Model g_model = Model::Capable;
int g_modelsMade = 0;

class FixedAnswer : public CNoActionHybridGraphics {
 public:
  explicit FixedAnswer(BOOL capable) : m_capable(capable) {}
  BOOL IsCapable() override { return m_capable; }
  BOOL m_capable;
};

std::unique_ptr<CHybridGraphics> MakeTestModel() {
  ++g_modelsMade;
  if (g_model == Model::CannotBeMade) return nullptr;
  return std::make_unique<FixedAnswer>(g_model == Model::Capable ? TRUE : FALSE);
}

class NVidiaGroupTest : public setting_fixture::SettingTest {};

TEST_F(NVidiaGroupTest, AvailableWhenTheSubgroupIsOfferedAndTheModelFindsTheFeature) {
  struct Case {
    const char* name;
    bool driver;
    bool hidden;
    Model model;
    BOOL available;
    int modelsMade;
  };
  const Case cases[] = {
      {"capable model", true, false, Model::Capable, TRUE, 1},
      {"no-action model", true, false, Model::NotCapable, FALSE, 1},
      {"model cannot be made", true, false, Model::CannotBeMade, FALSE, 1},
      {"no NVIDIA settings", false, false, Model::Capable, FALSE, 0},
      {"hidden subgroup", true, true, Model::Capable, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.driver) {
      emu::ResetMachine();
      SetUp();
    } else {
      WithoutNVidiaDriver();
    }
    if (c.hidden) {
      ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_NVIDIA_GPU_SUBGROUP), u"Attributes",
                                          ATTRIBUTE_HIDE));
    }
    g_model = c.model;
    g_modelsMade = 0;
    CNVidiaGpu group(&MakeTestModel);
    EXPECT_EQ(group.IsAvailable(), c.available);
    EXPECT_EQ(g_modelsMade, c.modelsMade);
  }
}

// Through the machine's own model. (Which GPU interface the process found
// is settled once per process, so these cases do not depend on it.)
TEST_F(NVidiaGroupTest, TheMachinesOwnModelDecides) {
  // A machine without the subgroup makes no model at all.
  WithoutNVidiaDriver();
  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(CNVidiaGpu().IsAvailable());
  EXPECT_FALSE(AskedForDeepIdle());
  EXPECT_NE(dynamic_cast<CNoActionHybridGraphics*>(CreateHybridGraphics().get()), nullptr);

  // The NLS switch makes the NVIDIA model even without the GPU interface.
  emu::ResetMachine();
  SetUp();
  SetNls(true);
  EXPECT_TRUE(CNVidiaGpu().IsAvailable());
  EXPECT_NE(dynamic_cast<CNVIDIAHybridGraphicsWithDeepIdle*>(CreateHybridGraphics().get()), nullptr);
}

TEST_F(NVidiaGroupTest, TheMembersAreTheSubgroupsSettingsOnTheGroupsScheme) {
  CNVidiaGpu group;
  const CPowerSetting* order[] = {&group.m_hybridGraphics, &group.m_discreteGpuTimeout, &group.m_deepIdle};
  ASSERT_EQ(group.GetSettings().GetSize(), 3);
  for (INT_PTR i = 0; i < 3; ++i) EXPECT_EQ(group.GetSettings()[i], order[i]) << i;

  const GUID saver = GUID_MAX_POWER_SAVINGS;
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, saver, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS, 1));
  ASSERT_TRUE(
      emu::powrprof::SetSchemeValue(Line::Ac, saver, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_DISCRETE_GPU_TIMEOUT, 7));
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, saver, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE, 40));
  group.SetScheme(G(saver));
  EXPECT_EQ(group.m_hybridGraphics.GetDcItem()->GetIndex(), 1u);
  EXPECT_EQ(group.m_discreteGpuTimeout.GetAcItem()->GetIndex(), 7u);
  EXPECT_EQ(group.m_deepIdle.GetAcItem()->GetValue(), 40u);

  ASSERT_TRUE(group.m_hybridGraphics.WriteAcIndex(0));
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, saver, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS), 0u);
  const DWORD balanced = Balanced(Line::Ac, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS);

  group.SetScheme(MissingSchemeGuid());
  group.m_discreteGpuTimeout.SetPendingDc(9);
  EXPECT_EQ(group.m_discreteGpuTimeout.GetDcItem()->GetIndex(), 9u);
  group.SetScheme(G(kBalanced));
  EXPECT_EQ(group.m_hybridGraphics.GetAcItem()->GetIndex(), balanced);
}

// A GPU interface of the test's own, in the system directory.
struct FakeGpu {
  int initializeResult = 0;
  bool stateEntryPoint = true;
  int stateResult = 0;
  DWORD state = 2;
};
FakeGpu g_gpu;

int FakeInitialize() { return g_gpu.initializeResult; }
int FakeUnload() { return 0; }
int FakeState(DWORD* state) {
  *state = g_gpu.state;
  return g_gpu.stateResult;
}
void* FakeQuery(DWORD id) {
  if (id == CZoltExtDllNvapi::kInitializeId) return reinterpret_cast<void*>(&FakeInitialize);
  if (id == CZoltExtDllNvapi::kUnloadId) return reinterpret_cast<void*>(&FakeUnload);
  if (id == CNVIDIAHybridGraphicsWithDeepIdle::kStateId && g_gpu.stateEntryPoint)
    return reinterpret_cast<void*>(&FakeState);
  return nullptr;
}

TEST_F(NVidiaGroupTest, TheNVidiaModelIsCapableWhenTheSettingsExistAndTheGpuReportsTheFeature) {
  struct Case {
    const char* name;
    FakeGpu gpu;
    bool driver;
    bool nls;
    bool library;
    BOOL capable;
    bool deepIdleSetting = true;
  };
  const Case cases[] = {
      {"feature present", {}, true, false, true, TRUE},
      {"no deep-idle setting", {}, true, false, true, FALSE, false},
      {"discrete GPU active", {.state = 1}, true, false, true, TRUE},
      {"feature absent", {.state = 3}, true, false, true, FALSE},
      {"state cannot be read", {.stateResult = -1}, true, false, true, FALSE},
      {"no state entry point", {.stateEntryPoint = false}, true, false, true, FALSE},
      {"interface not initialized", {.initializeResult = -2}, true, false, true, FALSE},
      {"no NVIDIA settings", {}, false, false, true, FALSE},
      {"no power library", {}, false, false, false, TRUE},
      {"NLS switch", {.initializeResult = -2, .state = 3}, false, true, true, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.driver) {
      emu::ResetMachine();
      SetUp();
    } else {
      WithoutNVidiaDriver();
    }
    SetNls(c.nls);
    if (!c.deepIdleSetting) {
      ASSERT_TRUE(emu::registry::DeleteKeyTree(
          emu::powrprof::SettingKey(GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE)));
    }
    if (!c.library) emu::powrprof::RemoveLibrary();
    g_gpu = c.gpu;
    emu::loader::RegisterSystemModule(u"nvapi64.dll",
                                      {{"NvAPI_QueryEntryPoint", reinterpret_cast<void*>(&FakeQuery)}});
    const CZoltExtDllNvapi nvapi;
    EXPECT_EQ(CNVIDIAHybridGraphicsWithDeepIdle(nvapi).IsCapable(), c.capable);
  }
}

}  // namespace
