#include "settings/CDesktop.h"

CDesktop::CDesktop()
    : CSubGroup(GUID_DESKTOP_BACKGROUND_SUBGROUP),
      m_slideShow(CGuid(GUID_DESKTOP_BACKGROUND_SUBGROUP), CGuid(GUID_DESKTOP_SLIDESHOW)) {
  AddSettings({&m_slideShow});
}

CDesktop::~CDesktop() = default;
