#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

enum class EnvelopeResult {
    done,              // signed, and its envelope waits for the outbox
    nothing_prepared,  // nothing to do now, or signing failed: the row waits for a later pass as it is
    refused,           // the builder gave no CFE and the status line said why: the row stays unsigned
    file_not_written,  // signed, but a file is missing: the next pass delivers the same CFE
};

/// Signs one document, or takes the CFE that it has stored, and leaves it in an envelope of its own in the
/// e-invoice folder, with a copy with addenda when the receiver is a firm.
///
/// It commits twice: the signature before any file exists, the envelope reference once all files do. Whatever
/// fails in between, the row is in state 1 without a reference, and a later call delivers the same CFE.
EnvelopeResult penviacfe(Context& context, const DocumentKey& key);

/// The live documents that `penviacfe` signed and has not yet delivered, whatever their date and series.
[[nodiscard]] std::vector<DocumentKey> unfinished_envelopes(Context& context);

}  // namespace demonio
