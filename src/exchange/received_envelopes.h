#pragma once

#include <string_view>

#include "platform/context.h"

namespace demonio {

enum class AnswerResult {
    answered,        // its acknowledgements wait for the outbox, and it is filed: nothing more to do
    file_missing,    // nothing to do
    no_certificate,  // nothing written; it stays in RECIBIDS for the next pass
    no_branch,       // nothing written; it stays in RECIBIDS for the next pass
    not_written,     // the operator is warned; it stays in RECIBIDS and is answered anew on the next pass
    not_moved,  // unanswered, but not moved to RECHAZDS: the operator is warned, and it stays in RECIBIDS
    not_an_envelope,  // moved to RECHAZDS unanswered: the operator asks the supplier for it again
    own_envelope,     // a copy of the company's own that came back, moved to RECHAZDS unanswered: the
                      // operator tells the client
};

/// Answers a supplier's envelope of RECIBIDS: leaves its signed acknowledgements for the outbox and files it
/// under ACEPTADS or RECHAZDS. One that cannot be read, that no valid acknowledgement could answer, or that
/// the company itself sent goes to RECHAZDS unanswered. While the envelope stays where it is, the outbox sees
/// no acknowledgement of it.
AnswerResult packcfe(Context& context, std::string_view path);

/// Answers every envelope that waits in RECIBIDS, and completes the answers that a failure interrupted.
void pdaemdgi6(Context& context);

}  // namespace demonio
