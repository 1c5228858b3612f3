// Failure messages show a CGuid as its text.
#pragma once
#include <ostream>

#include "platform/CGuid.h"

inline void PrintTo(const CGuid& guid, std::ostream* os) { *os << ToUtf8(guid.ToString().View()); }
