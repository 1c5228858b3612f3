// Where Rapid Resume keeps its settings, and the action value it adds.
#pragma once
#include "windows.h"

inline constexpr WCHAR kRapidResumeKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\RapidResume";
inline constexpr WCHAR kRapidResumeDebugKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\RapidResume\\Debug";
inline constexpr WCHAR kRapidResumeDebugValue[] = u"Debug";
inline constexpr WCHAR kEnableRapidResume[] = u"EnableRapidResume";
inline constexpr WCHAR kDisabledGyrox[] = u"DisabledGyrox";
// The AC name is spelled with a lower-case a; both names are used exactly so.
inline constexpr WCHAR kPostCarryActionAc[] = u"PostCarryactionAC";
inline constexpr WCHAR kPostCarryActionDc[] = u"PostCarryActionDC";
inline constexpr WCHAR kIsOrigLidCloseDoNothing[] = u"IsOrigLidCloseDoNothing";
inline constexpr WCHAR kChangedPowerScheme[] = u"ChangedPowerScheme";
inline constexpr WCHAR kSetupKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Setup";
inline constexpr WCHAR kDrive0IsSsd[] = u"PhisicalDrive0IsSSD";

// The lid-close action value that stands for Rapid Resume.
inline constexpr UINT kRapidResumeLidAction = 0x10000000;
