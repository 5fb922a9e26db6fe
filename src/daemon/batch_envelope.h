#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// Any other number is the builder's reason for giving no CFE.
enum class BatchCfeResult { done = 0, nothing_returned = 9 };

struct BatchCfe {
    BatchCfeResult error = BatchCfeResult::nothing_returned;
    std::string signed_text;
    std::string timestamp;
};

/// Signs one document for a batch, or gives the text that it has stored while no envelope holds it. Commits.
[[nodiscard]] BatchCfe pcargacfe3(Context& context, const DocumentKey& key);

/// Packs up to 250 CFEs of one issue date and class word ("eTck" or "eFac") into one envelope in the
/// e-invoice folder. The rows get its reference only once the file is written; until then they wait, signed,
/// in state 1.
void psobredgi(Context& context, Date issue_date, std::string_view class_word);

}  // namespace demonio
