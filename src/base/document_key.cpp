/*
 * Cuts a document key into parts by fixed positions counted from 1, and joins them again.
 * `InfoAdicionalDoc` and `from_InfoAdicionalDoc` share one layout, 7 characters and then 8 digits,
 * so they must change together.
 */
#include "base/document_key.h"

#include <fmt/core.h>

#include "base/text.h"

namespace demonio {

std::string DocumentKey::type_code() const {
    return fit(DocuTip, 5);
}

std::string DocumentKey::series() const {
    return fit(mid(DocuTip, 6, 2), 2);
}

bool DocumentKey::electronic() const {
    return !is_blank(mid(DocuTip, 5, 1));
}

std::string DocumentKey::label() const {
    return fmt::format("{} {:7}", fit(DocuTip, 7), DocuNro);
}

std::string DocumentKey::InfoAdicionalDoc() const {
    return fmt::format("{}{:08}", fit(DocuTip, 7), DocuNro);
}

DocumentKey DocumentKey::from_InfoAdicionalDoc(std::string_view text) {
    return {fit(text, 7), leading_integer(mid(text, 8, 8))};
}

}  // namespace demonio
