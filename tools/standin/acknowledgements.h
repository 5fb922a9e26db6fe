#pragma once

#include <string>

#include "standin/tax_office.h"

namespace demonio::standin {

/// Local time with its offset: "2024-03-05T14:30:00-03:00".
[[nodiscard]] std::string iso_time(Moment moment);

[[nodiscard]] std::string token_of(const Envelope& envelope);

/// The `ACKSobre` document.
[[nodiscard]] std::string envelope_acknowledgement(const FiledEnvelope& envelope);

/// The `ACKCFE` document.
[[nodiscard]] std::string cfe_acknowledgement(const FiledEnvelope& envelope, Moment now);

/// The `Caratula` and `Detalle` of an `ACKRepDiario`.
[[nodiscard]] std::string report_verdict(const FiledReport& report);

/// The `ACKRepDiario` document.
[[nodiscard]] std::string report_acknowledgement(const FiledReport& report);

}  // namespace demonio::standin
