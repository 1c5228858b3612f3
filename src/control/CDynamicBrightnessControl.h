// The maker's dynamic-brightness service ("Zolt DBC Service"): started on
// demand through its event-tracing trigger, and sent the user-defined control
// codes of battery stretch, suspend, the lid-close beep and the optical drive.
// The object also keeps the service's page-out event in existence.
#pragma once
#include "windows.h"

class CDynamicBrightnessControl {
 public:
  // Built on the first call, also when first calls arrive in parallel; lives
  // until the module unloads.
  static CDynamicBrightnessControl* GetInstance();

  // Creates or opens the page-out event; GetInstance builds the process's one
  // object, tests build their own.
  CDynamicBrightnessControl();
  virtual ~CDynamicBrightnessControl();
  CDynamicBrightnessControl(const CDynamicBrightnessControl&) = delete;
  CDynamicBrightnessControl& operator=(const CDynamicBrightnessControl&) = delete;

  // TRUE when the service runs, was asked to start, or this system does not use it.
  BOOL EnsureServiceRunning();
  // TRUE when the trigger event was written.
  BOOL TriggerServiceStart();
  // Polls once a second; gives up after more than 3 s without check-point progress.
  BOOL WaitServiceRunning(SC_HANDLE service);

  // The control operations: TRUE when the service could be opened for control,
  // whatever the service made of the code.
  BOOL SetBatteryStretch(DWORD on);
  BOOL NotifySuspend(DWORD on);
  BOOL NotifySoundState(DWORD on);
  BOOL PowerOffOpticalDrive();

  // Null when the event could not be created.
  HANDLE GetPageOutEvent() const { return m_pageOutEvent; }

 private:
  BOOL SendControl(DWORD code);

  HANDLE m_pageOutEvent = nullptr;
};
