// What the CFE builder reads of a document, and how it refuses one.
#pragma once

#include <stdexcept>

#include "daemon/cfe_builder.h"
#include "refdata/amounts.h"

namespace demonio {

/// Ends the building of one CFE; `pcargacfe` catches it. The text is the reason, for the operator.
class CfeRefusal : public std::runtime_error {
public:
    CfeRefusal(CfeError code, const std::string& reason) : std::runtime_error(reason), error(code) {}

    CfeError error;
};

struct SourceLine : DocumentLine {
    std::string NomItem;
    std::string UniMed;
    std::string CodRet;
};

struct CfeSource {
    DocumentKey key;
    Row row;  // DOCUME, with its debtor, branch, folder and CFE_DOCUMENTO
    /// Never empty: a document without lines gets one for its DocuMerca.
    std::vector<SourceLine> lines;
    bool has_own_lines = false;

    /// A text column as a CFE can carry it, trimmed.
    [[nodiscard]] std::string text(std::string_view column) const;
};

/// Refuses when there is no such document.
[[nodiscard]] CfeSource read_cfe_source(Context& context, const DocumentKey& key);

/// Refuses unless the fact called `what` is `valid`.
void require_fact(bool valid, std::string_view what);
/// `text`, unless it is empty, which is refused.
[[nodiscard]] std::string required(std::string text, std::string_view what);

}  // namespace demonio
