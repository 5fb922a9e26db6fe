#pragma once

#include "documents/report.h"
#include "platform/context.h"

namespace demonio {

/// Classifies and sums every document that was signed on `date`, in the states that are stored. Of the header
/// it fills only the number of documents. The status line names a document that cannot be reported in full.
[[nodiscard]] ReporteDefType summarise_day(Context& context, Date date);

}  // namespace demonio
