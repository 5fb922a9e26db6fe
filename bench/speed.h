// Times, each beside its floor. Documents are e-Tickets of ten lines unless it says otherwise.
#pragma once

#include "bench/measure.h"

namespace demonio::bench {

/// `xCryptoSign` and libxmlsec, against a bare signature.
[[nodiscard]] Figures signing();
/// A row's way to its committed envelope file, against one signature, one commit and one durable file.
[[nodiscard]] Figures envelope();
/// The processor time of a row's way to state 2, against its three signatures.
[[nodiscard]] Figures processor();
/// The time of that way with 10,000 rows waiting, against that with 1,000.
[[nodiscard]] Figures growth();
/// The report of 100,000 accepted documents of three lines, each with its signed envelope in DocuXML, against
/// reading their rows; and its peak memory.
[[nodiscard]] Figures report();

}  // namespace demonio::bench
