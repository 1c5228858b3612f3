// One subgroup of the operating system's power settings, bound to one scheme
// at a time, with the settings of the subgroup that the system works with.
#pragma once
#include <initializer_list>

#include "afx.h"
#include "platform/CGuid.h"
#include "settings/CPowerSettingArray.h"

class CSubGroup {
 public:
  CSubGroup(const CSubGroup&) = delete;
  CSubGroup& operator=(const CSubGroup&) = delete;
  virtual ~CSubGroup() = 0;

  // Binds the group and then every setting, in list order.
  virtual void SetScheme(const CGuid& scheme);
  virtual BOOL IsAvailable() = 0;

  const CGuid& GetScheme() const { return m_scheme; }
  const CPowerSettingArray& GetSettings() const { return m_settings; }

 protected:
  enum class PowerLine { Ac, Dc };

  // Bound to the no-GUID marker.
  explicit CSubGroup(const GUID& subgroup);

  // Called by a group's constructor once all its member settings exist.
  void AddSettings(std::initializer_list<CPowerSetting*> settings);

  // The common availability rule: some setting is available and the subgroup
  // is not hidden by its attributes (a missing library hides nothing).
  BOOL IsSubGroupAvailable() const;

  // The conversions to and from the old policy records go through a fresh
  // setting in the scheme's own unit (seconds for time-outs), bound to the
  // group's scheme, never through the member settings. Detached, a read
  // answers 0 and succeeds.
  // *value is 0 when the read fails.
  BOOL ReadPolicyValue(const GUID& setting, PowerLine line, UINT* value) const;
  BOOL WritePolicyValue(const GUID& setting, PowerLine line, UINT value) const;

 private:
  CGuid m_scheme;
  CPowerSettingArray m_settings;
  CGuid m_subgroup;
};
