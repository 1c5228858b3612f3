#include "control/CZoltWmiBrightness.h"

#include "control/ScopedBstr.h"
#include "control/WmiFirstInstance.h"
#include "settings/GetBrightnessChanger.h"

namespace {

constexpr WCHAR kBrightnessClass[] = u"WmiMonitorBrightness";
constexpr WCHAR kMethodsClass[] = u"WmiMonitorBrightnessMethods";
constexpr WCHAR kSetMethod[] = u"WmiSetBrightness";
// The display keeps the brightness until it is set again.
constexpr DWORD kNoTimeout = 0xFFFFFFFF;

}  // namespace

DWORD CZoltWmiBrightness::GetLevelCount() {
  if (GetFirstWmiInstance(kMethodsClass) == nullptr) return 0;
  CComPtr<ISWbemObject> brightness = GetFirstWmiInstance(kBrightnessClass);
  VARIANT levels;
  if (brightness == nullptr || !ReadWmiNumber(brightness, u"Levels", VT_UI4, levels)) return 0;
  return levels.ulVal;
}

BOOL CZoltWmiBrightness::GetLevel(DWORD* level) {
  if (level == nullptr) return FALSE;
  CComPtr<ISWbemObject> brightness = GetFirstWmiInstance(kBrightnessClass);
  VARIANT current;
  if (brightness == nullptr || !ReadWmiNumber(brightness, u"CurrentBrightness", VT_UI4, current)) return FALSE;
  const BYTE percent = static_cast<BYTE>(current.ulVal);
  *level = GetBrightnessChanger()->PercentToStep(percent);
  return TRUE;
}

BOOL CZoltWmiBrightness::SetLevel(DWORD level) {
  DWORD current = 0;
  if (GetLevel(&current) && current == level) return TRUE;
  CComPtr<ISWbemObject> methods = GetFirstWmiInstance(kMethodsClass);
  if (methods == nullptr) return FALSE;
  CComPtr<ISWbemMethodSet> methodSet;
  if (FAILED(methods->get_Methods_(&methodSet)) || methodSet == nullptr) return FALSE;
  CComPtr<ISWbemMethod> method;
  const ScopedBstr methodName(kSetMethod);
  if (FAILED(methodSet->Item(methodName, 0, &method)) || method == nullptr) return FALSE;
  CComPtr<ISWbemObject> inParameters;
  if (FAILED(method->get_InParameters(&inParameters)) || inParameters == nullptr) return FALSE;

  VARIANT brightness;
  VariantInit(&brightness);
  brightness.vt = VT_UI1;
  brightness.bVal = static_cast<BYTE>(GetBrightnessChanger()->StepToPercent(level));
  VARIANT timeout;
  VariantInit(&timeout);
  timeout.vt = VT_UI4;
  timeout.ulVal = kNoTimeout;
  if (!WriteWmiProperty(inParameters, u"Brightness", brightness) || !WriteWmiProperty(inParameters, u"Timeout", timeout)) {
    return FALSE;
  }
  return SUCCEEDED(methods->ExecMethod_(methodName, inParameters, 0, nullptr, nullptr)) ? TRUE : FALSE;
}
