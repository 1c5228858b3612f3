// Lets the built-in Users group's access to a folder pass on to everything
// created inside it.
#pragma once
#include "afx.h"

// Marks every access-allowed entry of the folder's DACL that names the
// built-in Users group (by its SID, so in every system language) to be
// inherited by subfolders and files, and asks for automatic inheritance. Adds
// no entry and changes no right; any failing step leaves the list as it was.
BOOL GrantUsersAccess(LPCWSTR folder);
