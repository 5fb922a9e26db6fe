// What a document is signed as. The CFE builder signs it so and the daily report counts it so, both from
// here, so that a report can never declare a document under another type than DGI received.
#pragma once

#include <optional>
#include <string_view>

#include "documents/cfe.h"

namespace demonio {

/// DGI's CFE of one type number.
struct CfeType {
    CfeKind kind = CfeKind::etck;
    bool note = false;             // a credit or a debit note, which always adjusts an earlier document
    bool for_third_party = false;  // a sale on behalf of a principal
};

/// The CFE of a DGI type number (VDTIPO's, as `pgete2` gives it), contingency forms included. Nothing when
/// DGI has no CFE of that number. The debtor plays no part: a type of an e-Factura is signed as one, or
/// refused when its receiver has no RUC.
[[nodiscard]] std::optional<CfeType> cfe_type(int dgi_type);

/// Whether a DocuTip is of a kind that becomes a CFE at all: an invoice, a note, a remittance or a
/// withholding receipt, by its first characters.
[[nodiscard]] bool has_cfe_class(std::string_view DocuTip);

}  // namespace demonio
