#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// DGI's codes.
enum class PaymentForm { cash = 1, credit = 2 };

struct PaymentTerms {
    PaymentForm form = PaymentForm::cash;
    /// One line for each due date, with its amount.
    std::string addenda;
    /// The operator ended the search, so later due dates were not seen.
    bool cut_short = false;
};

/// The terms of an invoice or a debit note, or of the document that a credit note affects. Without such a
/// document the form is cash and the text is `addenda`.
[[nodiscard]] PaymentTerms pgetforma(Context& context, const DocumentKey& key, std::string addenda = {});

}  // namespace demonio
