// What a document is signed as. The CFE builder signs it so, and the daily report, a later envelope, the
// questions to DGI and a note that adjusts it take the type from the CFE that was signed, all from here, so
// that none can declare, ask for or name a document under another type than DGI received.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/document_key.h"
#include "documents/cfe.h"
#include "platform/context.h"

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

/// The Idemisor of a document's own envelope is its CFE type times this, plus its number.
inline constexpr std::int64_t numbers_per_type = 10'000'000;

/// The type that a document was signed as: the TipoCFE of the first CFE in `signed_text` (a DocuXML, an
/// envelope or a CFE), so a later change of VDTIPO can't change it. DGI's answers that follow the CFE play no
/// part. Nothing when the text holds no CFE, or one whose TipoCFE is not a type of DGI's.
[[nodiscard]] std::optional<int> signed_type(std::string_view signed_text);

/// The type that DGI knows a document by: the one it was signed as when `DocuXML` holds its CFE, or else
/// VDTIPO's (`pgete2`), which a document that is yet to be signed, or that this system never signed, goes by.
[[nodiscard]] int dgi_type_of(Context& context, std::string_view DocuTip, std::string_view DocuXML);
/// The same for a document of `DOCUME`, whose `DocuXML` it reads; VDTIPO's type when there is no such row.
[[nodiscard]] int dgi_type_of(Context& context, const DocumentKey& key);

/// Whether a DocuTip is of a kind that becomes a CFE at all: an invoice, a note, a remittance or a
/// withholding receipt, by its first characters.
[[nodiscard]] bool has_cfe_class(std::string_view DocuTip);

}  // namespace demonio
