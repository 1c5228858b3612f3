// The controller's capability facts and its extension items as text lines
// ("name = value"), for a person looking at a machine (zoltctl controller show).
#pragma once
#include <string>

class CZoltCtrl;

std::string DescribeController(const CZoltCtrl& controller);
