// Fast flash standby as the maker's kernel power driver reports it: whether
// the machine has it, whether it is on, and the two parameters the driver
// keeps with it. One process-wide instance, read from the driver when it is
// first used.
#pragma once
#include <atomic>
#include <mutex>

#include "windows.h"

class CIFFSConfig {
 public:
  static CIFFSConfig& GetInstance();
  virtual ~CIFFSConfig() = default;
  CIFFSConfig(const CIFFSConfig&) = delete;
  CIFFSConfig& operator=(const CIFFSConfig&) = delete;

  // Starts over from "not supported" and asks the NLS switch, the operating
  // system and the driver again; the parameters keep their last values.
  void Refresh();
  // Updates the four fields from the driver's state word; nothing changes
  // when the driver does not report the feature.
  void QueryState();
  // Sends the set word: the parameters as last read, bit 0 from enabled.
  // TRUE when the driver took it.
  BOOL WriteState(DWORD enabled) const;
  // Switches fast flash standby on (1) or off (0) after reading the driver's
  // state afresh; nothing is sent when it is in that state already. Before
  // switching off, every scheme's flash-standby actions are rewritten. The
  // enabled flag follows only a change the driver took. Parallel calls run
  // one after the other.
  void SetEnabled(DWORD enable);

  DWORD IsSupported() const { return m_supported; }
  DWORD IsEnabled() const { return m_enabled; }
  DWORD GetParameterA() const { return m_parameterA; }
  DWORD GetParameterB() const { return m_parameterB; }

 protected:
  CIFFSConfig() = default;

 private:
  // Requests read the flags while another one switches; each field is read whole.
  std::atomic<DWORD> m_supported{0};
  std::atomic<DWORD> m_enabled{0};
  std::atomic<DWORD> m_parameterA{0};
  std::atomic<DWORD> m_parameterB{0};
  std::mutex m_switchLock;
};
