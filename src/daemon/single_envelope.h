#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// Any other number is the builder's reason for giving no CFE.
enum class EnvelopeResult { done = 0, nothing_prepared = 1, file_not_written = 2 };

/// Signs one document, or takes the CFE that it has stored, and leaves it in an envelope of its own in the
/// e-invoice folder, with a copy with addenda when the receiver is a firm.
///
/// It commits twice: the signature before any file exists, the envelope reference once all files do. Whatever
/// fails in between, the row is in state 1 without a reference, and a later call delivers the same CFE.
EnvelopeResult penviacfe(Context& context, const DocumentKey& key);

/// The live documents that `penviacfe` signed and has not yet delivered, whatever their date and series.
[[nodiscard]] std::vector<DocumentKey> unfinished_envelopes(Context& context);

}  // namespace demonio
