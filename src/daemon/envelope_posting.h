#pragma once

#include "base/document_key.h"
#include "platform/context.h"
#include "refdata/folders.h"

namespace demonio {

/// Posts one waiting envelope to DGI, commits the answer to the rows of its CFEs, and only then files
/// envelope and answer. False when DGI did not answer. An envelope that stays is simply posted again.
[[nodiscard]] bool post_envelope(Context& context, const InvoiceFolders& folders, const std::string& name,
                                 std::string_view envelope);

/// The row that a CFE was made from; nothing when its InfoAdicionalDoc is blank or belies its number.
[[nodiscard]] std::optional<DocumentKey> document_of(std::string_view cfe);

}  // namespace demonio
