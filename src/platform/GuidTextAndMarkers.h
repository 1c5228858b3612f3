// The text form of GUIDs that names the scheme keys, and the two module-wide
// marker GUIDs.
#pragma once
#include "afx.h"
#include "platform/CGuid.h"

// "E582A8A4-BDAC-4FAD-BE3A-E488DC6475F2": upper case, no braces.
CString GuidToString(const GUID& guid);
// Braces anywhere are ignored and either case is read; the all-zero GUID for
// an empty text or one that is no GUID.
CGuid StringToGuid(LPCWSTR text);

// What an index without a scheme (or a failed scheme creation) yields.
const CGuid& MissingSchemeGuid();
// "No GUID at all": handed on to the power library as a null pointer, and the
// scheme every setting and group is bound to when it is made.
const CGuid& NoGuid();
