// Whether the AC member of an AC/DC pair applies: the platform reports line
// power, cannot tell (255), or cannot be asked.
#pragma once
#include "windows.h"

bool IsOnLinePower();
