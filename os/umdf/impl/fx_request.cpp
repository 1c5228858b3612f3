#include "fx_request.h"

#include <algorithm>
#include <cstdio>

#include "win_error.h"
#include "win_kernel.h"

namespace emu::umdf {
namespace {

std::string CodeText(ULONG code) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(code));
  return text;
}

}  // namespace

FxRequest::FxRequest(std::shared_ptr<FaultLog> faults, ULONG controlCode, std::span<const BYTE> input,
                     size_t outputSize)
    : faults_(std::move(faults)),
      controlCode_(controlCode),
      inputSize_(input.size()),
      outputSize_(outputSize),
      systemBuffer_(std::max(input.size(), outputSize)),
      completedEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  std::copy(input.begin(), input.end(), systemBuffer_.begin());
  result_.output.assign(outputSize, 0);
}

FxRequest::~FxRequest() {
  if (completedEvent_ != nullptr) CloseHandle(completedEvent_);
}

void STDMETHODCALLTYPE FxRequest::GetDeviceIoControlParameters(ULONG* controlCode, SIZE_T* inputSize,
                                                              SIZE_T* outputSize) {
  if (controlCode != nullptr) *controlCode = controlCode_;
  if (inputSize != nullptr) *inputSize = inputSize_;
  if (outputSize != nullptr) *outputSize = outputSize_;
}

void STDMETHODCALLTYPE FxRequest::CompleteWithInformation(HRESULT status, SIZE_T information) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (completed_) {
      faults_->Add("request " + CodeText(controlCode_) + " completed twice");
      return;
    }
    completed_ = true;
    if (abandoned_) {
      faults_->Add("request " + CodeText(controlCode_) + " completed after the client gave up on it");
      return;
    }
    result_.status = status;
    result_.information = information;
    // The driver's count may exceed what the client asked for; only the
    // client's buffer is copied back.
    const size_t copied = std::min<size_t>(information, outputSize_);
    std::copy_n(systemBuffer_.begin(), copied, result_.output.begin());
  }
  changed_.notify_all();
  if (completedEvent_ != nullptr) SetEvent(completedEvent_);
}

HRESULT FxRequest::Retrieve(SIZE_T available, SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) {
  if (buffer == nullptr) return E_POINTER;
  *buffer = nullptr;
  if (size != nullptr) *size = 0;
  if (available == 0) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  if (available < minimumSize) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  *buffer = systemBuffer_.data();
  if (size != nullptr) *size = available;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FxRequest::RetrieveInputBuffer(SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) {
  return Retrieve(inputSize_, minimumSize, buffer, size);
}

HRESULT STDMETHODCALLTYPE FxRequest::RetrieveOutputBuffer(SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) {
  return Retrieve(outputSize_, minimumSize, buffer, size);
}

void FxRequest::CallbackReturned() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    callbackReturned_ = true;
  }
  changed_.notify_all();
}

IoResult FxRequest::WaitForCompletion() {
  std::unique_lock<std::mutex> guard(lock_);
  // A callback may legitimately take long (it may wait on another process);
  // only the time after it returned is bounded.
  changed_.wait(guard, [this] { return completed_ || callbackReturned_; });
  if (!completed_) {
    guard.unlock();
    if (completedEvent_ != nullptr) WaitForSingleObject(completedEvent_, kCompletionGraceMs);
    guard.lock();
  }
  if (!completed_) {
    abandoned_ = true;
    faults_->Add("request " + CodeText(controlCode_) + " not completed after its callback returned");
    IoResult timedOut;
    timedOut.status = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    timedOut.output.assign(outputSize_, 0);
    return timedOut;
  }
  return result_;
}

}  // namespace emu::umdf
