#pragma once

#include "platform/context.h"

namespace demonio {

inline constexpr char soap_namespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

/// Whether this workstation can call web services. When it cannot, the status line says so.
[[nodiscard]] bool xHayWS(Context& context);

}  // namespace demonio
