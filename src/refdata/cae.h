#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// DGI's authorisation to issue one range of numbers of one CFE type and series.
struct Cae {
    int dgi_type = 0;
    std::int64_t number = 0;  // 0 when no range fits
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::string series;
    Date expiry;
    /// The operator ended the search, so a range that fits better may have been missed.
    bool cut_short = false;
};

/// The newest unexpired range that holds the document's number: of its type, else of its type at its branch.
/// What no row sets keeps the value passed in `cae`.
[[nodiscard]] Cae pgetcae(Context& context, const DocumentKey& key, Cae cae = {});

}  // namespace demonio
