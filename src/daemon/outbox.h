#pragma once

#include "platform/context.h"

namespace demonio {

enum class OutboxResult { done = 0, dgi_silent = 6 };

/// Works through the e-invoice folder: posts envelopes to DGI, mails the copies of accepted CFEs and the
/// acknowledgements to suppliers, and clears old images away. A file whose work fails stays for the next
/// pass.
OutboxResult pdaemdgi2(Context& context);

}  // namespace demonio
