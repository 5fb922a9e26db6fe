#pragma once

#include "platform/context.h"

namespace demonio {

/// Whether this workstation can call web services. When it cannot, the status line says so.
[[nodiscard]] bool xHayWS(Context& context);

}  // namespace demonio
