// The ODBC headers of Windows, which need the types of windows.h first.
#pragma once

// clang-format off
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
// clang-format on
