#pragma once

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

enum class BatchCfeResult {
    done,              // the text goes into the batch
    refused,           // the builder gave no CFE and the status line said why: the row stays unsigned
    nothing_returned,  // already in an envelope, or signing failed: the batch goes without it
};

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
