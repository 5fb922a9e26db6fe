#pragma once

#include "platform/context.h"

namespace demonio {

inline constexpr int user_at_workstation = 0;

/// Appends one line, cut to 80 characters, to AUDITO and commits: the caller's pending changes become final
/// together with it.
void paudit(Context& context, int user, std::string_view text);

}  // namespace demonio
