#pragma once

#include "platform/context.h"

namespace demonio {

/// Posts a whole SOAP request, unsigned, to the inbox of the CFE service provider. Gives the provider's
/// answer code, or -1 when none came or it is no number.
[[nodiscard]] Decimal xEnvioUCFE(Context& context, std::string_view request);

}  // namespace demonio
