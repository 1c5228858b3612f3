// The kernel power driver's power figures ("\\.\KorrZtDrv"): which figures
// exist (the capability flags), the figure of each battery-life item, and the
// optical drive's power. One instance serves every request thread; each
// exchange uses buffers of its own call.
#pragma once
#include <atomic>

#include "windows.h"

// Capability flags (code 0x222540).
inline constexpr DWORD KZT_CAPS_BRIGHTNESS_16 = 1u << 0;
inline constexpr DWORD KZT_CAPS_REFRESH_RATE = 1u << 1;
inline constexpr DWORD KZT_CAPS_BRIGHTNESS_20 = 1u << 3;
inline constexpr DWORD KZT_CAPS_OPTICAL_DRIVE = 1u << 8;
inline constexpr DWORD KZT_CAPS_AUDIO = 1u << 9;

class CKZTInfo {
 public:
  // Made on first use, also when first uses arrive in parallel.
  static CKZTInfo& GetInstance();

  CKZTInfo(const CKZTInfo&) = delete;
  CKZTInfo& operator=(const CKZTInfo&) = delete;
  virtual ~CKZTInfo();

  // Stores the driver's answer when it comes back whole (4 bytes); FALSE
  // when it does not, and the flags stay as they were.
  BOOL RefreshCapabilities();
  DWORD GetCapabilities() const { return m_capabilities.load(std::memory_order_relaxed); }

  // Every figure is 0 when the driver cannot be asked.
  DWORD GetBrightnessPowerDelta(DWORD from, DWORD to) const;
  DWORD GetRefreshRatePower(DWORD from, DWORD to) const;
  DWORD GetOpticalDrivePower() const;
  DWORD GetAudioPower() const;

  DWORD IsOpticalDrivePowered() const;
  // 4 when the optical drive's power can be controlled, else 0.
  DWORD IsOpticalDrivePowerControllable() const;
  // On through the driver; off through the dynamic-brightness service from
  // Windows 8 on, else by ejecting the removable CD-ROM devices.
  BOOL SetOpticalDrivePower(DWORD on) const;

 private:
  CKZTInfo();

  static constexpr DWORD kAnswerSize = 32;
  // Fills answer (zeroed first); FALSE when the driver cannot be asked.
  static BOOL QueryFigures(DWORD query, BYTE (&answer)[kAnswerSize]);
  // The count one figure byte stands for, from the answer's unit byte.
  static DWORD Unit(const BYTE (&answer)[kAnswerSize]);

  std::atomic<DWORD> m_capabilities{0};
};
