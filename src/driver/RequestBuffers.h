// A request's buffers as a handler retrieved them, and the get/set pattern
// of the four switch requests.
#pragma once
#include <functional>

#include "windows.h"

struct IWDFIoRequest2;

struct RequestBuffers {
  PVOID input = nullptr;  // null when the handler reads no input
  SIZE_T inputSize = 0;
  PVOID output = nullptr;  // null when it writes no output
  SIZE_T outputSize = 0;
  // For a handler that checks its input before it retrieves its output.
  IWDFIoRequest2* request = nullptr;
};

// A request's 32-bit words, little-endian, at any alignment.
DWORD ReadWordLe(const void* p);
void WriteWordLe(void* p, DWORD value);

enum class SwitchOperation : BYTE { Get = 1, Set = 2 };
// The requested value of a set's first switch, bit 8 of the input word.
inline constexpr DWORD kSwitchFirstValue = 0x100;

// The 32-bit little-endian words of the buffers.
DWORD ReadWordLe(const void* p);
void WriteWordLe(void* p, DWORD value);

// A switch request's work: for Get it reports the state word, for Set it
// applies the requested bits of the input word first.
using SwitchHandler = std::function<HRESULT(SwitchOperation operation, DWORD inputWord, DWORD& state)>;

// The input word is read once, before anything is written: with buffered
// transfer the input and output share one buffer, so the output written by
// a get must not be read back as the operation. Needs 4 input and 4 output
// bytes. E_INVALIDARG for an operation byte other than 1 or 2; a failing
// handler's HRESULT is passed on. On success 4 bytes.
HRESULT RunSwitchRequest(const RequestBuffers& buffers, SIZE_T& bytes, const SwitchHandler& handler);
