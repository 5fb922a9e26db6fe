#pragma once

#include "platform/context.h"

namespace demonio {

struct BranchLogo {
    bool found;
    std::string path;
};

/// The logo of `branch` in this workstation's FOTOPRO folder. Without one the path is that of "none.bmp",
/// which need not exist.
[[nodiscard]] BranchLogo pbscofs(Context& context, int branch);

}  // namespace demonio
