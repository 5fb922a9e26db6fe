// What the signature of a document and that of a SOAP request have in common.
#pragma once

#include <optional>

#include "signing/pki.h"

namespace demonio {

inline constexpr char dsig_namespace[] = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr char schema_namespaces[] =
    R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")";

/// Where the two `SignedInfo` elements differ. Each is written just as its canonical form would be.
struct SignatureStyle {
    std::string_view more_namespaces;
    std::string_view canonicalization;
    std::string_view reference_uri;
    std::string_view transforms;
};

struct SignatureElements {
    std::string SignedInfo;
    std::string SignatureValue;
};

/// The two elements that sign the bytes of `content`; nothing when the digest or the signature fails.
[[nodiscard]] std::optional<SignatureElements> sign_content(std::string_view content,
                                                            const SignatureStyle& style,
                                                            const RsaKey& private_key);

}  // namespace demonio
