// The list panels. Each gives the key of the row that the operator confirms (blanks or 0 when the list is
// empty), or what it was passed when it is closed without a choice.
#pragma once

#include "desktop/desktop.h"

namespace demonio {

[[nodiscard]] std::string wselpues(Desktop desktop, const std::string& workstation);
[[nodiscard]] int wselsucu(Desktop desktop, int branch);

}  // namespace demonio
