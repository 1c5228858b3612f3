#include "driver/RequestBuffers.h"

#include <cstring>

DWORD ReadWordLe(const void* p) {
  BYTE b[4];
  std::memcpy(b, p, sizeof(b));
  return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
         (static_cast<DWORD>(b[3]) << 24);
}

void WriteWordLe(void* p, DWORD value) {
  const BYTE b[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                     static_cast<BYTE>(value >> 24)};
  std::memcpy(p, b, sizeof(b));
}

HRESULT RunSwitchRequest(const RequestBuffers& buffers, SIZE_T& bytes, const SwitchHandler& handler) {
  if (buffers.input == nullptr || buffers.inputSize < 4 || buffers.output == nullptr || buffers.outputSize < 4) {
    return E_INVALIDARG;
  }
  const DWORD word = ReadWordLe(buffers.input);
  const BYTE operation = LOBYTE(word);
  if (operation != static_cast<BYTE>(SwitchOperation::Get) && operation != static_cast<BYTE>(SwitchOperation::Set)) {
    return E_INVALIDARG;
  }
  DWORD state = 0;
  const HRESULT hr = handler(static_cast<SwitchOperation>(operation), word, state);
  if (FAILED(hr)) return hr;
  WriteWordLe(buffers.output, state);
  bytes = 4;
  return S_OK;
}
