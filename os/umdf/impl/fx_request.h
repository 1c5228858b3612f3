// A device-control request with buffered transfer: one system buffer of
// max(input, output) bytes holds the input on the way in and the output on
// the way back, and both retrievals answer it.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "fault_log.h"
#include "fx_object.h"
#include "emu/umdf_host.h"

namespace emu::umdf {

// How long a request may stay uncompleted once its callback has returned,
// on the platform clock (virtual time makes it cost nothing in tests).
inline constexpr DWORD kCompletionGraceMs = 10000;

class FxRequest final : public FxObject<FxRequest, IWDFIoRequest2, &IID_IWDFIoRequest, &IID_IWDFIoRequest2> {
 public:
  FxRequest(std::shared_ptr<FaultLog> faults, ULONG controlCode, std::span<const BYTE> input, size_t outputSize);
  ~FxRequest();

  ULONG STDMETHODCALLTYPE GetType() override { return WdfRequestDeviceIoControl; }
  void STDMETHODCALLTYPE GetDeviceIoControlParameters(ULONG* controlCode, SIZE_T* inputSize,
                                                      SIZE_T* outputSize) override;
  void STDMETHODCALLTYPE CompleteWithInformation(HRESULT status, SIZE_T information) override;
  void STDMETHODCALLTYPE Complete(HRESULT status) override { CompleteWithInformation(status, 0); }
  HRESULT STDMETHODCALLTYPE RetrieveInputBuffer(SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) override;
  HRESULT STDMETHODCALLTYPE RetrieveOutputBuffer(SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) override;

  ULONG ControlCode() const { return controlCode_; }
  // The host's side: the queue's callback has returned (or was never called).
  void CallbackReturned();
  // Waits for the completion; a request still open kCompletionGraceMs after
  // its callback returned is a fault and answers HRESULT_FROM_WIN32(ERROR_TIMEOUT).
  IoResult WaitForCompletion();

 private:
  HRESULT Retrieve(SIZE_T available, SIZE_T minimumSize, PVOID* buffer, SIZE_T* size);

  const std::shared_ptr<FaultLog> faults_;
  const ULONG controlCode_;
  const size_t inputSize_;
  const size_t outputSize_;
  std::vector<BYTE> systemBuffer_;
  HANDLE completedEvent_;

  std::mutex lock_;
  std::condition_variable changed_;
  bool callbackReturned_ = false;
  bool completed_ = false;
  bool abandoned_ = false;
  IoResult result_;
};

}  // namespace emu::umdf
