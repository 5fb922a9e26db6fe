#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// Asks DGI for its verdict on a pending CFE, with the token that DocuXML holds or else directly, records it
/// in the row and commits. Without a verdict the row stays pending, for a later pass.
void pdaemdgi3(Context& context, const DocumentKey& key);

}  // namespace demonio
