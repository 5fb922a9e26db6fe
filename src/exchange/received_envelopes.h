#pragma once

#include <string_view>

#include "platform/context.h"

namespace demonio {

enum class AnswerResult {
    answered = 0,
    file_missing = 1,
    no_certificate = 2,
    no_branch = 3,
    not_written = 4,
    not_an_envelope = 5,  // moved to RECHAZDS unanswered
    own_envelope = 6,     // a copy of the company's own that came back; moved to RECHAZDS unanswered
};

/// Answers a supplier's envelope of RECIBIDS: leaves its signed acknowledgements for the outbox and files it
/// under ACEPTADS or RECHAZDS. One that cannot be read, that no valid acknowledgement could answer, or that
/// the company itself sent goes to RECHAZDS unanswered. While the envelope stays where it is, the outbox sees
/// no acknowledgement of it.
AnswerResult packcfe(Context& context, std::string_view path);

/// Answers every envelope that waits in RECIBIDS, and completes the answers that a failure interrupted.
void pdaemdgi6(Context& context);

}  // namespace demonio
