#pragma once

#include "base/document_key.h"
#include "documents/cfe.h"
#include "platform/context.h"

namespace demonio {

/// Why a document gives no CFE. The numbers up to 10 are those of the envelope steps, which pass these on.
enum class CfeError {
    none = 0,
    no_document = 11,
    unknown_type = 12,
    no_cae = 13,
    no_rate = 14,
    bad_fact = 15,  // a fact that DGI requires is missing, or is one that DGI would refuse
    too_many_lines = 16,
    cancelled = 17,
};

struct BuiltCfe {
    CfeError error = CfeError::none;
    dgi_CFEDefType cfe;
    /// The CFE's TmstFirma: local time with its offset.
    std::string timestamp;
};

/// The unsigned CFE of a stored document. It only reads. When the document cannot give a valid CFE, the
/// status line names it and the reason, and the result holds nothing but the error.
[[nodiscard]] BuiltCfe pcargacfe(Context& context, const DocumentKey& key);

}  // namespace demonio
