#pragma once

#include "base/document_key.h"
#include "documents/cfe.h"
#include "platform/context.h"

namespace demonio {

/// Why a document gives no CFE. For each but `none` the status line has named the document and the reason,
/// and the caller leaves the row unsigned for a later pass, once the data is mended.
enum class CfeError {
    none,
    no_document,
    unknown_type,
    no_cae,
    no_rate,
    bad_fact,  // a fact that DGI requires is missing, or is one that DGI would refuse
    too_many_lines,
    cancelled,  // the operator confirmed an Esc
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
