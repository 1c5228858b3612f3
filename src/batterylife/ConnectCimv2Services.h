// The connection to WMI's "\\.\root\cimv2" namespace. The calling thread must
// have COM initialized; nothing here initializes it.
#pragma once
#include "win_wmi.h"

// Null on any failure; the caller releases the services.
IWbemServices* ConnectCimv2Services();
