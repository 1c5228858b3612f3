#include "settings/CAdditional.h"

CAdditional::CAdditional()
    : CSubGroup(NO_SUBGROUP_GUID), m_lockConsoleOnWake(CGuid(NO_SUBGROUP_GUID), CGuid(GUID_LOCK_CONSOLE_ON_WAKE)) {
  AddSettings({&m_lockConsoleOnWake});
}

CAdditional::~CAdditional() = default;
