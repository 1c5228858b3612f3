// Keeps exceptions from crossing the framework's COM boundary and the
// loader's notifications: what the work throws becomes an error trace and an
// HRESULT (E_OUTOFMEMORY for an allocation failure, E_UNEXPECTED otherwise).
#pragma once
#include <exception>
#include <new>

#include "afx.h"
#include "platform/Trace.h"

template <class Work>
HRESULT CallWithoutThrowing(const char16_t* where, Work&& work) noexcept {
  try {
    return work();
  } catch (CMemoryException* e) {
    e->Delete();
    DriverTrace(DriverTraceLevel::Error, u"%s: out of memory", where);
    return E_OUTOFMEMORY;
  } catch (CException* e) {
    e->Delete();
    DriverTrace(DriverTraceLevel::Error, u"%s: class library exception", where);
    return E_UNEXPECTED;
  } catch (const std::bad_alloc&) {
    DriverTrace(DriverTraceLevel::Error, u"%s: out of memory", where);
    return E_OUTOFMEMORY;
  } catch (const std::exception& e) {
    DriverTrace(DriverTraceLevel::Error, u"%s: exception: %s", where, e.what());
    return E_UNEXPECTED;
  } catch (...) {
    DriverTrace(DriverTraceLevel::Error, u"%s: unknown exception", where);
    return E_UNEXPECTED;
  }
}
