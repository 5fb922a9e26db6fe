#pragma once

#include <string>

#include "documents/acknowledgements.h"
#include "documents/cfe.h"

namespace demonio {

/// Whether acknowledgements of the envelope can be valid: it holds a CFE, and its RUCEmisor, Idemisor and
/// CantCFE fit their elements in DGI's schemas.
[[nodiscard]] bool can_be_acknowledged(const EnvioCFE_entreEmpresas& envelope);

/// Accepts the envelope ("AS") when it holds as many CFEs as it announces, and rejects it ("BS") otherwise.
[[nodiscard]] dgiACKSobredefType check_envelope(const EnvioCFE_entreEmpresas& envelope,
                                                const AckCaratula& header, const std::string& query_token);

/// Accepts ("AE") each CFE that is made out to the header's receiver and whose totals add up to the cent, and
/// rejects ("BE") the others. Signatures are not verified. A detail leaves out what the schema would refuse
/// of its CFE's type, series, number, date and signing time.
[[nodiscard]] dgiACKCFEdefType check_cfes(const EnvioCFE_entreEmpresas& envelope, const AckCaratula& header);

}  // namespace demonio
