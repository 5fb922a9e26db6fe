// The list panels. Each gives the key of the row that the operator confirms (blanks or 0 when the list is
// empty), or what it was passed when it is closed without a choice.
#pragma once

#include "desktop/desktop.h"

namespace demonio {

/// Lets the operator pick a workstation from the list of LOGIN, filtered by code and description.
[[nodiscard]] std::string wselpues(Desktop desktop, const std::string& workstation);
/// Lets the operator pick a branch from the list of SUCU, filtered by code and description.
[[nodiscard]] int wselsucu(Desktop desktop, int branch);

}  // namespace demonio
