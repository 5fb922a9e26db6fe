// A supplier who mails an invoice to the company.
#pragma once

#include <string>

#include "documents/cfe.h"
#include "platform/clock.h"

namespace demonio::sandbox {

inline constexpr char supplier_ruc[] = "219876540017";
inline constexpr char supplier_envelope_name[] = "Sob_219876540017_1.xml";

/// An envelope with one e-Factura of today, in order and not yet signed.
[[nodiscard]] EnvioCFE_entreEmpresas supplier_envelope(const std::string& receiver_ruc, Clock& clock);

/// The whole mail that carries that envelope to `address`, signed with a certificate made on the spot.
[[nodiscard]] std::string supplier_mail(const std::string& receiver_ruc, const std::string& address,
                                        Clock& clock);

}  // namespace demonio::sandbox
