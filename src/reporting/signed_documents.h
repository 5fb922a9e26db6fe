// Selecting what a daily report covers: the documents that were signed on its date.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/document_key.h"
#include "platform/data_store.h"
#include "refdata/amounts.h"
#include "refdata/rate_basis.h"

namespace demonio {

struct SignedDocument {
    RateBasis basis;  // without its DGI type
    std::int64_t DocuNro = 0;
    std::optional<int> signed_type;  // that of the CFE stored in DocuXML, of which nothing else is kept
    DgiState DocuStatDG = DgiState::not_signed;
    int SucuCod = 0;
    int SucuCDGI = 0;
    Decimal DocuMerca;
    Decimal DocuPorIva;
    Decimal DocuDto1;
    Decimal DocuDto2;
    std::vector<DocumentLine> lines;  // in no particular order

    [[nodiscard]] DocumentKey key() const { return {basis.DocuTip, DocuNro}; }
};

/// In the order of type, branch and number, like `for_each_signed_document`.
[[nodiscard]] std::vector<DocumentKey> signed_keys(DataStore& store, Date date);

/// Reads the day a page of documents at a time, so `on_document` is free to use the data store.
void for_each_signed_document(DataStore& store, Date date,
                              const std::function<void(const SignedDocument&)>& on_document);

}  // namespace demonio
