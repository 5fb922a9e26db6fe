#pragma once

#include "platform/context.h"

namespace demonio {

inline constexpr int nobody = 0;

/// Records `user` as working at this workstation, or logs it out with `nobody`, and commits. A computer that
/// is not known yet is registered; a Windows user without a workstation is asked to choose one.
void plogin(Context& context, int user);

}  // namespace demonio
