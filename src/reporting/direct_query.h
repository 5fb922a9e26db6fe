// Asking DGI about one CFE by its type, series and number, which needs no stored token.
#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// DGI's word on the CFE: a code of two characters, then lines for people to read. The code is "AE" when any
/// envelope brought it in accepted, "BE" when it was rejected, "??" when DGI never received it and two blanks
/// when DGI did not answer. Any other text is no verdict, and it is empty when there is nothing to tell.
[[nodiscard]] std::string pconsultacfe(Context& context, const DocumentKey& key);

enum class DirectVerdict { accepted, rejected, never_received, silent, none };

/// What an answer of `pconsultacfe` comes to. An empty one counts as silence.
[[nodiscard]] DirectVerdict verdict_in(std::string_view answer);

/// Whether DGI refused the document's envelope as one that it already had, and gave no token for it. When DGI
/// does not know the CFE either, that refusal was final.
[[nodiscard]] bool refused_as_repeat(std::string_view DocuXML);

enum class AdjustmentResult {
    no_certificate,  // nothing was asked; the row waits for a later pass
    unchanged,       // the row already says what DGI says, or is no CFE: nothing to do
    now_accepted,    // the row is in state 2, committed with its audit row
    now_rejected,    // the row is in state -1, committed with its audit row
    unknown_to_dgi,  // DGI never received it; an envelope refused as a repeat leaves the row in state -2
    dgi_silent,      // no answer: the caller asks about no other document until the next pass
};

struct Adjustment {
    AdjustmentResult result = AdjustmentResult::unchanged;
    std::string message;
};

/// Brings DocuStatDG in line with DGI's word, and commits. A change and its audit row are committed together.
Adjustment pajudgi(Context& context, const DocumentKey& key);

}  // namespace demonio
