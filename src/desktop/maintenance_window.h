// The maintenance screens. Each returns when it has been closed.
#pragma once

#include "desktop/desktop.h"
#include "screens/maintenance_screen.h"

namespace demonio {

/// Adds, changes and deletes workstations, starting on the first.
void tlogin(Desktop desktop);

/// Adds, changes, deletes or shows branches, as `mode` says; a `branch` other than 0 presets the code. Gives
/// the mode at closing, which is UPD after a delete that was refused or declined.
Mode tsucurs(Desktop desktop, int branch, Mode mode);

}  // namespace demonio
