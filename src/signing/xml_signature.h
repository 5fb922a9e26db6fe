// The enveloped signature of CFEs, reports and acknowledgements. No canonical form is computed: a signature
// verifies only when the text is canonical as it stands, which XmlWriter sees to.
#pragma once

#include "platform/context.h"

namespace demonio {

/// With `mode` 1, `xml` after `clean_for_signing` and with every element called `tag` signed; what stood
/// between those elements is dropped. With `mode` 2, `xml` is that one element, and is not cleaned.
/// The certificate goes into every signature, whatever `inccert` says.
/// Never an unsigned text: empty when no certificate is usable, there is no such element, or signing fails.
[[nodiscard]] std::string xCryptoSign(Context& context, int mode, std::string_view xml, std::string_view tag,
                                      int inccert);

/// The digest of the first signature in the text; empty when there is none.
[[nodiscard]] std::string xGetDigest(std::string_view signed_text);
/// The digest of one CFE among several; empty when the text does not hold it.
[[nodiscard]] std::string xGetHash(std::string_view signed_text, int cfe_type, std::string_view series,
                                   std::int64_t number);

}  // namespace demonio
