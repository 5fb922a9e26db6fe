#pragma once

#include <string>

#include "standin/xml.h"

namespace demonio::standin {

/// What is wrong with the enveloped signature of the element, taken as a document of its own; or empty.
[[nodiscard]] std::string signature_problem(Element element);

/// What is wrong with the WS-Security signature of the request; or empty.
[[nodiscard]] std::string soap_signature_problem(const Document& request);

/// The RUC in the subject of the certificate that signs the request; empty when it has none.
[[nodiscard]] std::string signer_ruc(const Document& request);

}  // namespace demonio::standin
