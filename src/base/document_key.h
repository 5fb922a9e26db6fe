#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace demonio {

/// Names one row of DOCUME.
struct DocumentKey {
    std::string DocuTip;  // 7 characters: the type code and the series
    std::int64_t DocuNro = 0;

    /// Characters 1 to 5, the key of VDTIPO.
    [[nodiscard]] std::string type_code() const;
    /// Characters 6 and 7, blanks kept.
    [[nodiscard]] std::string series() const;
    /// Only a type with a fifth character gives CFEs.
    [[nodiscard]] bool electronic() const;
    /// As the status line names a document: the type, a blank and the number in 7 places.
    [[nodiscard]] std::string label() const;

    /// The key as a CFE carries it in InfoAdicionalDoc, by which DGI's answers find their way back to the
    /// row.
    [[nodiscard]] std::string InfoAdicionalDoc() const;
    [[nodiscard]] static DocumentKey from_InfoAdicionalDoc(std::string_view text);

    bool operator==(const DocumentKey&) const = default;
};

/// DocuStatDG, a document's state towards DGI.
enum class DgiState {
    annulled = -3,  // only other applications write it
    envelope_rejected = -2,
    rejected = -1,
    not_signed = 0,
    pending = 1,
    accepted = 2,
};

}  // namespace demonio
