#include "platform/CZoltKorrZtDrv.h"

#include "platform/KorrZtDrvControlCodes.h"

namespace {

// The fan-control mode pairs in probe order, as pair bytes (second field x 16 + first field).
constexpr BYTE kProbePairs[] = {0x11, 0x00, 0x10, 0x01};

DWORD Nibble(DWORD word, int shift) { return (word >> shift) & 0xF; }

bool RefusesPair(DWORD answer) { return (answer & 0xFF) == 0xFF || ((answer >> 8) & 0xFF) == 0xFF; }

}  // namespace

CZoltKorrZtDrv::CZoltKorrZtDrv() { Probe(); }

CZoltKorrZtDrv::~CZoltKorrZtDrv() = default;

BOOL CZoltKorrZtDrv::IoControl(DWORD code, DWORD input, DWORD* output) const {
  DWORD bytes = 0;
  return IoControl(code, input, output, &bytes);
}

BOOL CZoltKorrZtDrv::IoControl(DWORD code, DWORD input, DWORD* output, DWORD* bytes) const {
  if (bytes != nullptr) *bytes = 0;
  if (output == nullptr) return FALSE;
  HANDLE device = CreateFileW(u"\\\\.\\KorrZtDrv", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return FALSE;
  DWORD answer = 0;
  DWORD answered = 0;
  const BOOL ok = DeviceIoControl(device, code, &input, sizeof(input), &answer, sizeof(answer), &answered, nullptr);
  if (ok && answered == sizeof(answer)) *output = answer;
  if (ok && bytes != nullptr) *bytes = answered;
  CloseHandle(device);
  return ok;
}

BOOL CZoltKorrZtDrv::Exchange(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                              DWORD* bytesReturned) {
  HANDLE device = CreateFileW(u"\\\\.\\KorrZtDrv", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return FALSE;
  DWORD bytes = 0;
  const BOOL ok =
      DeviceIoControl(device, code, const_cast<void*>(input), inputSize, output, outputSize, &bytes, nullptr);
  CloseHandle(device);
  if (bytesReturned != nullptr) *bytesReturned = bytes;
  return ok;
}

DWORD CZoltKorrZtDrv::CountOptiModes(DWORD base) const {
  DWORD input = base;
  DWORD last = base;
  DWORD count = 0;
  for (BYTE pair : kProbePairs) {
    input = (input & ~DWORD{0xFF}) | pair;
    if (!IoControl(IOCTL_KZT_SPEED_FLAGS, input, &last) || RefusesPair(last)) break;
    ++count;
  }
  return count;
}

void CZoltKorrZtDrv::Probe() {
  DWORD caps = 0;
  if (!IoControl(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_PROBE_CAPS, &caps) || (caps & 1) == 0) return;
  m_supported = 1;
  if (caps & 2) m_optionFlag = 1;
  if (!ProbeOptiModes()) {
    m_supported = 0;
    m_optionFlag = 0;
    return;
  }
  DWORD option = 0;
  if (IoControl(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_PROBE_OPTION, &option) && (option & 1)) m_secondOptionFlag = 1;
}

bool CZoltKorrZtDrv::ProbeOptiModes() {
  DWORD modes = 0;
  if (!IoControl(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_PROBE_MODES, &modes)) return false;
  DWORD a = Nibble(modes, 16);
  DWORD b = Nibble(modes, 20);
  if (a == 0 || b == 0) return false;
  // With the option flag the driver counts one step more per nibble.
  if (m_optionFlag) {
    --a;
    --b;
  }
  if (a < 2 || b < 2) return false;
  m_optiModeCount = CountOptiModes(a << 16);
  if (m_optiModeCount < 2) m_optiModeCount = 0;
  return m_optiModeCount != 0;
}
