#pragma once

#include "daemon/cfe_source.h"

namespace demonio {

/// Fills the items, the discounts and the totals of `cfe`, in the document's own currency. The totals are the
/// Amounts that the daily report declares. Throws CfeRefusal when the lines cannot give a valid CFE.
void fill_detail(CfeSubDocument& cfe, CfeKind kind, const CfeSource& source, const AmountRules& rules);

}  // namespace demonio
