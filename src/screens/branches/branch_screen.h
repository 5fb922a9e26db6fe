#pragma once

#include "screens/maintenance_definition.h"

namespace demonio {

/// The maintenance screen of SUCU, which keeps the mode that it is opened in and shows the branch's logo.
[[nodiscard]] MaintenanceDefinition branch_screen();

}  // namespace demonio
