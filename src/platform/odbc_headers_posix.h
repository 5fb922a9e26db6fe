// The ODBC headers as a POSIX driver manager provides them.
#pragma once

#include <sql.h>
#include <sqlext.h>
