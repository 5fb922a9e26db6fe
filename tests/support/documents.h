#pragma once

#include "base/document_key.h"
#include "support/workplace.h"

namespace demonio {

/// The firm that receives the documents of `add_document`.
inline constexpr int firm_debtor = 900;
inline constexpr char firm_ruc[] = "219876540012";

/// Commits a valid, unsigned peso document of one of the sample company's 26 CFE types, issued today by
/// branch
/// 1. Its lines are 100 at 22%, 50 at 10% and 20 exempt, so a sale totals 197. A ticket has no debtor; any
/// other document goes to the firm.
DocumentKey add_document(Workplace& place, int dgi_type, std::int64_t number, std::string_view series = " A");

}  // namespace demonio
