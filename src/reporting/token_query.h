#pragma once

#include <vector>

#include "base/document_key.h"
#include "platform/context.h"

namespace demonio {

/// What DGI's answer about an envelope says of one CFE in it.
struct CfeVerdict {
    std::string Estado;
    std::string TmstCFE;  // when the CFE was signed
    std::string MotivosRechazoCF;

    [[nodiscard]] bool accepted() const { return Estado.starts_with("AE"); }
    [[nodiscard]] bool rejected() const { return Estado.starts_with("BE"); }
};

/// Sends a ConsultaCFE element and gives the verdicts on CFEs of that type and number, in DGI's order; none
/// when DGI does not answer.
[[nodiscard]] std::vector<CfeVerdict> ask_by_token(Context& context, std::string_view query, int dgi_type,
                                                   std::int64_t number);

/// Says on the status line that DGI is being asked about the document.
void show_query(Operator& person, const DocumentKey& key);

}  // namespace demonio
