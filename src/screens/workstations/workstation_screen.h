#pragma once

#include "screens/maintenance_definition.h"

namespace demonio {

/// The maintenance screen of LOGIN, whose mode follows the workstation name that is typed.
[[nodiscard]] MaintenanceDefinition workstation_screen();

}  // namespace demonio
