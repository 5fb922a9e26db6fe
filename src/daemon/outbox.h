#pragma once

#include "platform/context.h"

namespace demonio {

enum class OutboxResult {
    done,        // the pass goes on to ask DGI for the verdicts that wait
    dgi_silent,  // a post found no answer: the pass asks for no verdict, and the next one posts again
};

/// Works through the e-invoice folder: posts envelopes to DGI, mails the copies of accepted CFEs and the
/// acknowledgements to suppliers, and clears old images away. A file whose work fails stays for the next
/// pass.
OutboxResult pdaemdgi2(Context& context);

}  // namespace demonio
