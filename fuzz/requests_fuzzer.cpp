// Sequences of device-control requests sent through the framework host to the
// driver on the default notebook. Every completion must keep the dispatch
// rules: the result is one the code may give, a failure carries no bytes, the
// byte count fits the caller's output buffer, nothing past it is written, and
// the host saw every request completed exactly once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "emu/umdf_host.h"
#include "notebook/notebook.h"

namespace {

constexpr CLSID kDriverClass{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
constexpr GUID kDeviceInterface{0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};

constexpr HRESULT kSucceeded = 0;
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057);

struct CodeRule {
  ULONG code;
  size_t inputMinimum;
  size_t outputMinimum;
  bool getSet;  // the get/set word: operation byte 1 or 2, answer 4 bytes
};

const CodeRule kRules[] = {
    {0x600C, 4, 4, true},    {0x6010, 4, 4, true},   {0x6014, 4, 4, true},   {0x6024, 4, 309, false},
    {0x6030, 0, 4, false},   {0x6034, 4, 0, false},  {0x6040, 4, 4, true},   {0x6044, 0, 4, false},
    {0x6048, 4, 4, false},   {0x604C, 4, 4, false},  {0x6050, 4, 4, false},
};
// Codes beside the table's: neighbours, other device types and access bits.
const ULONG kUnknownCodes[] = {0x6000, 0x6008, 0x6018, 0x6054, 0x600D, 0x2600C, 0xE00C};

constexpr size_t kMaximumOutput = 2048;

struct Driver {
  emu::umdf::Host host;
  std::unique_ptr<emu::umdf::Client> client;
};

// Started once: the driver keeps running between inputs, as it would between
// a client's requests, so a sequence can build on the state an earlier one left.
Driver& StartedDriver() {
  static Driver* const driver = [] {
    emu::ResetMachine();
    notebook::Install(notebook::DefaultProfile());
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    auto* started = new Driver;
    if (started->host.Start(emu::umdf::kDefaultDriverPath, kDriverClass) != kSucceeded) {
      std::fprintf(stderr, "the host did not start the driver\n");
      std::abort();
    }
    started->client = started->host.Open(kDeviceInterface);
    if (!started->client) {
      std::fprintf(stderr, "the driver published no device\n");
      std::abort();
    }
    return started;
  }();
  return *driver;
}

[[noreturn]] void Finding(ULONG code, const emu::umdf::IoResult& result, const char* rule) {
  std::fprintf(stderr, "request 0x%X: hr=0x%08X bytes=%zu: %s\n", static_cast<unsigned>(code),
               static_cast<unsigned>(result.status), static_cast<size_t>(result.information), rule);
  std::abort();
}

void Check(const CodeRule* rule, ULONG code, std::span<const BYTE> input, size_t outputSize,
           const emu::umdf::IoResult& result) {
  if (result.information > outputSize) Finding(code, result, "byte count beyond the output buffer");
  for (size_t i = result.information; i < result.output.size(); ++i) {
    if (result.output[i] != 0) Finding(code, result, "output written past the byte count");
  }
  if (result.status != kSucceeded && result.information != 0) Finding(code, result, "a failure with bytes");
  if (rule == nullptr) {
    if (result.status != kSucceeded || result.information != 0) Finding(code, result, "unknown code not S_OK, 0 bytes");
    return;
  }
  const bool buffersFit = input.size() >= rule->inputMinimum && outputSize >= rule->outputMinimum;
  if (!buffersFit && result.status != kInvalidArgument) Finding(code, result, "short buffer not E_INVALIDARG");
  if (result.status != kSucceeded && result.status != kInvalidArgument) Finding(code, result, "result outside the table");
  if (rule->getSet && buffersFit) {
    const bool operationKnown = input[0] == 1 || input[0] == 2;
    if (!operationKnown && result.status != kInvalidArgument) Finding(code, result, "unknown operation accepted");
    if (operationKnown && (result.status != kSucceeded || result.information != 4)) {
      Finding(code, result, "get/set not S_OK with 4 bytes");
    }
  }
}

}  // namespace

// Each request: [code selector][input size][output size, 2 bytes][input bytes].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Driver& driver = StartedDriver();
  constexpr size_t kRuleCount = std::size(kRules);
  constexpr size_t kCodeCount = kRuleCount + std::size(kUnknownCodes);
  while (size >= 4) {
    const size_t selector = data[0] % kCodeCount;
    const size_t inputSize = data[1];
    const size_t outputSize = (data[2] | (static_cast<size_t>(data[3]) << 8)) % (kMaximumOutput + 1);
    data += 4;
    size -= 4;
    const size_t taken = inputSize < size ? inputSize : size;
    const std::span<const BYTE> input(data, taken);
    data += taken;
    size -= taken;

    const CodeRule* rule = selector < kRuleCount ? &kRules[selector] : nullptr;
    const ULONG code = rule != nullptr ? rule->code : kUnknownCodes[selector - kRuleCount];
    const emu::umdf::IoResult result = driver.client->DeviceIoControl(code, input, outputSize);
    Check(rule, code, input, outputSize, result);
    for (const std::string& fault : driver.host.Faults()) {
      std::fprintf(stderr, "request 0x%X: host fault: %s\n", static_cast<unsigned>(code), fault.c_str());
      std::abort();
    }
  }
  return 0;
}
