// The class library's core: strings, collections, exceptions, synchronization,
// worker threads and text files.
#pragma once
#include "windows.h"
#include "afx_except.h"
#include "afx_string.h"
#include "afx_coll.h"
#include "afx_sync.h"
#include "afx_thread.h"
#include "afx_file.h"
