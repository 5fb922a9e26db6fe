#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// Whether a row's DocuStatDG and DocuSobre say that it is still to be signed, or signed and in no envelope.
[[nodiscard]] bool lacks_envelope(const Row& row);

/// Has the document signed and enveloped when it is live, electronic, of a CFE class and lacks an envelope.
void pdaemdgi(Context& context, const DocumentKey& key);

}  // namespace demonio
