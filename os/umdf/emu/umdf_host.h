// The framework's host process, as tests and zoltctl drive it: it loads a
// driver module through the loader, adds its one device, prepares the
// hardware, and lets clients send device-control requests.
#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "win_guid.h"
#include "win_types.h"

namespace emu::umdf {

// Where the host finds the driver module on the emulated drive.
inline constexpr char16_t kDefaultDriverPath[] = u"C:\\Windows\\System32\\drivers\\UMDF\\ZTVUDDRV.dll";

// Puts the driver module's file on the emulated drive at modulePath and
// registers the real shared object behind it with the loader.
void InstallDriver(const std::filesystem::path& sharedObject, std::u16string_view modulePath = kDefaultDriverPath);

struct IoResult {
  HRESULT status = 0;
  ULONG_PTR information = 0;  // the byte count the driver completed with
  std::vector<BYTE> output;   // the client's output buffer after completion (its full requested size)
};

class Client;

class Host {
 public:
  Host();
  ~Host();  // stops the host when it is still running
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Loads the module, asks it for the class object of driverClass, creates the
  // driver object, runs OnInitialize and OnDeviceAdd, then prepares the hardware.
  // Answers the first failing HRESULT (the module is unloaded again on failure).
  HRESULT Start(std::u16string_view modulePath, const CLSID& driverClass);
  // Releases the hardware, detaches and unloads, in that order. Idempotent.
  void Stop();
  bool IsRunning() const;

  // The device interfaces the driver published.
  std::vector<GUID> DeviceInterfaces() const;
  // Opens the device by its interface class; null when no device published it.
  std::unique_ptr<Client> Open(const GUID& interfaceClass);

  // Faults of the driver that the host saw: a request completed twice or never.
  std::vector<std::string> Faults() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// A client's open handle to the device. Requests may be sent from several
// threads at once; the host dispatches them in parallel on its framework threads.
class Client {
 public:
  explicit Client(std::shared_ptr<Host::State> state);
  // Sends one device-control request with METHOD_BUFFERED semantics and waits
  // for its completion.
  IoResult DeviceIoControl(ULONG code, std::span<const BYTE> input, size_t outputSize);

 private:
  std::shared_ptr<Host::State> state_;
};

}  // namespace emu::umdf
