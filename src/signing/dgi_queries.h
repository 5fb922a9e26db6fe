// One question to DGI each. All need the certificate loaded, and take their arguments as plain text.
#pragma once

#include <optional>

#include "platform/context.h"

namespace demonio {

/// The day from which a firm takes electronic CFEs. The empty date when DGI lists none, or when `rut` does
/// not begin with a digit; nothing when DGI did not answer.
[[nodiscard]] std::optional<Date> xRutFecha(Context& context, std::string_view rut);
/// The address at which it takes them; empty, or nothing, in the same cases.
[[nodiscard]] std::optional<std::string> xRutMail(Context& context, std::string_view rut);

// These give DGI's answer element, tags included, and an empty text when DGI did not answer.

/// `Ackconsultaestadocfe`: the state of one CFE.
[[nodiscard]] std::string xStatCFE(Context& context, int cfe_type, std::string_view series,
                                   std::int64_t number);
/// `Ackconsultaenvioscfe`: the envelopes that carried one CFE.
[[nodiscard]] std::string xEnviosCFE(Context& context, int cfe_type, std::string_view series,
                                     std::int64_t number);
/// `Ackconsultaenviosreporte`: the sends of the report of a "YYYY-MM-DD" date; all, when `sequence` is empty.
[[nodiscard]] std::string xStatRep(Context& context, std::string_view date, std::string_view sequence);
/// `Ackrepdiario`: DGI's verdict on the report with that receipt number.
[[nodiscard]] std::string xRespRep(Context& context, std::string_view receipt);
/// `Ackconsultacferecibidos`: the CFEs of one type that an issuer made out between two "YYYY-MM-DD" dates.
[[nodiscard]] std::string xDiaCFE(Context& context, std::string_view issuer_ruc, int cfe_type,
                                  std::string_view from, std::string_view to);

}  // namespace demonio
