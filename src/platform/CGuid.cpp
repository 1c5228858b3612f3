#include "platform/CGuid.h"

#include "platform/GuidTextAndMarkers.h"

CGuid::CGuid() : m_guid(GUID_NULL) {}
CGuid::CGuid(const CGuid& other) = default;
CGuid::CGuid(const GUID& value) : m_guid(value) {}
CGuid& CGuid::operator=(const CGuid& other) = default;
CGuid::~CGuid() = default;

CString CGuid::ToString() const { return GuidToString(m_guid); }
