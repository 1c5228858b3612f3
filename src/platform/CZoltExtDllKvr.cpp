#include "platform/CZoltExtDllKvr.h"

#include "control/RegistrySettings.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "platform/ReadInstallPath.h"

namespace {
constexpr WCHAR kLibraryName[] = u"KVR64.DLL";
constexpr WCHAR kCapableValue[] = u"AdvancedKVRIsCapable";
using StartFn = DWORD (*)();
using FeatureFn = DWORD (*)();

CString InstallPath() {
  CString path;
  ReadInstallPath(path);
  return path;
}
}  // namespace

CZoltExtDllKvr* CZoltExtDllKvr::GetInstance() {
  static CZoltExtDllKvr instance;
  return &instance;
}

CZoltExtDllKvr::CZoltExtDllKvr() : m_firmware(std::make_unique<CZoltExtDllQkpwr>(InstallPath())) {}

// The firmware interface goes first; the base then frees the thermal library.
CZoltExtDllKvr::~CZoltExtDllKvr() = default;

BOOL CZoltExtDllKvr::IsCapable() {
  BOOL started = FALSE;
  BOOL capable = FALSE;
  // Parallel first calls start the library once; the others wait for its outcome.
  std::call_once(m_started, [&] {
    capable = TryStart();
    started = TRUE;
    m_startTried.store(true, std::memory_order_release);
  });
  if (started) return capable;
  return ReadDataDword(kCapableValue, 0) != 0 ? TRUE : FALSE;
}

BOOL CZoltExtDllKvr::TryStart() {
  if (m_hModule == nullptr) {
    // By full path only: without an install path there is no folder to load from,
    // and a bare root path would reach whatever lies at the drive's root.
    const CString directory = InstallPath();
    if (!directory.IsEmpty()) m_hModule = LoadLibraryW(directory + u"\\" + kLibraryName);
  }
  DWORD result = m_failureCode;
  if (m_firmware->IsUEFI() == 0) {
    if (const auto start = FindExportAs<StartFn>("KVR_Start")) result = start();
  }
  const BOOL capable = result == 0 ? TRUE : FALSE;
  WriteDataDword(kCapableValue, capable);
  return capable;
}

DWORD CZoltExtDllKvr::CallFeature(LPCSTR exportName) {
  // The module handle is settled once the start was tried.
  if (!WasStarted()) return m_failureCode;
  const auto feature = FindExportAs<FeatureFn>(exportName);
  return feature != nullptr ? feature() : m_failureCode;
}

DWORD CZoltExtDllKvr::EnableFeature() { return CallFeature("KVR_EnableFeature"); }
DWORD CZoltExtDllKvr::DisableFeature() { return CallFeature("KVR_DisableFeature"); }
