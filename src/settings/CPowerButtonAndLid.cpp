/*
 * Carries button and lid actions between the setting items of the bound scheme and the old policy
 * records. A read takes the items of one power source, turns each value into an action through
 * ActionOf and stores it for both sources. A write sends the AC and DC actions back by value, not
 * by index. The user-interface button belongs to the group but takes no part in either direction.
 */
#include "settings/CPowerButtonAndLid.h"

#include "sleep/RapidResumeKeys.h"

namespace {

// The action value that the sleep button must never be given.
constexpr UINT kActionNotForSleepButton = 6;
// The last action the old records know.
constexpr UINT kLastAction = PowerActionWarmEject;

// A value past PowerActionWarmEject becomes PowerActionNone unless it is the rapid-resume lid
// action, so no unknown number is cast into the record.
POWER_ACTION ActionOf(const CIndexItem* item) {
  const UINT value = item->GetValue();
  const bool known = value <= kLastAction || value == kRapidResumeLidAction;
  return static_cast<POWER_ACTION>(known ? value : UINT{PowerActionNone});
}

void StoreBoth(const CIndexItem* item, POWER_ACTION_POLICY& ac, POWER_ACTION_POLICY& dc) {
  // Only Action is set; the other fields of both policies keep what the caller had there.
  ac.Action = ActionOf(item);
  dc.Action = ac.Action;
}

UINT ValueOf(POWER_ACTION action) { return static_cast<UINT>(action); }

}  // namespace

CPowerButtonAndLid::CPowerButtonAndLid()
    : CSubGroup(GUID_SYSTEM_BUTTON_SUBGROUP),
      m_powerButton(CGuid(GUID_SYSTEM_BUTTON_SUBGROUP), CGuid(GUID_POWERBUTTON_ACTION)),
      m_sleepButton(CGuid(GUID_SYSTEM_BUTTON_SUBGROUP), CGuid(GUID_SLEEPBUTTON_ACTION)),
      m_userInterfaceButton(CGuid(GUID_SYSTEM_BUTTON_SUBGROUP), CGuid(GUID_USERINTERFACEBUTTON_ACTION)) {
  AddSettings({&m_powerButton, &m_sleepButton, &m_userInterfaceButton, &m_lidClose});
  // The member's own constructor has filled its list by now. A scheme that holds the removed
  // choice then reads as the invalid item.
  m_sleepButton.RemoveItemByValue(kActionNotForSleepButton);
}

CPowerButtonAndLid::~CPowerButtonAndLid() = default;

BOOL CPowerButtonAndLid::Fill(const CIndexItem* powerButton, const CIndexItem* sleepButton,
                              const CIndexItem* lidClose, GLOBAL_USER_POWER_POLICY& policy) {
  StoreBoth(powerButton, policy.PowerButtonAc, policy.PowerButtonDc);
  StoreBoth(sleepButton, policy.SleepButtonAc, policy.SleepButtonDc);
  StoreBoth(lidClose, policy.LidCloseAc, policy.LidCloseDc);
  // The actions are stored even when an item is invalid, so the caller must go by the result.
  return powerButton->IsValid() && sleepButton->IsValid() && lidClose->IsValid() ? TRUE : FALSE;
}

BOOL CPowerButtonAndLid::ReadAcActions(GLOBAL_USER_POWER_POLICY& policy) {
  const CIndexItem* lidClose = m_lidClose.GetAcItem();
  const CIndexItem* sleepButton = m_sleepButton.GetAcItem();
  const CIndexItem* powerButton = m_powerButton.GetAcItem();
  return Fill(powerButton, sleepButton, lidClose, policy);
}

BOOL CPowerButtonAndLid::ReadDcActions(GLOBAL_USER_POWER_POLICY& policy) {
  const CIndexItem* lidClose = m_lidClose.GetDcItem();
  const CIndexItem* sleepButton = m_sleepButton.GetDcItem();
  const CIndexItem* powerButton = m_powerButton.GetDcItem();
  return Fill(powerButton, sleepButton, lidClose, policy);
}

BOOL CPowerButtonAndLid::WriteActions(const GLOBAL_POWER_POLICY& policy) {
  const GLOBAL_USER_POWER_POLICY& user = policy.user;
  // The braces run all six writes in order before any result is looked at, so a failed one neither
  // stops nor undoes the others.
  const BOOL results[] = {
      m_powerButton.WriteDcValue(ValueOf(user.PowerButtonDc.Action)),
      m_powerButton.WriteAcValue(ValueOf(user.PowerButtonAc.Action)),
      m_sleepButton.WriteDcValue(ValueOf(user.SleepButtonDc.Action)),
      m_sleepButton.WriteAcValue(ValueOf(user.SleepButtonAc.Action)),
      m_lidClose.WriteDcValue(ValueOf(user.LidCloseDc.Action)),
      m_lidClose.WriteAcValue(ValueOf(user.LidCloseAc.Action)),
  };
  for (const BOOL result : results) {
    if (!result) return FALSE;
  }
  return TRUE;
}
