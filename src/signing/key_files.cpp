/*
 * Reads a key or certificate file whole and leaves the parsing to `RsaKey` and `read_certificate`.
 * The readers stay silent on failure, and only `GetRSAKeyValueFromCert` tells the person.
 */
#include "signing/key_files.h"

#include <fmt/core.h>

namespace demonio {

RsaKey rsaGetPublicKeyFromCert(Files& files, std::string_view certificate_file) {
    const auto certificate = read_certificate(readstringfromfile(files, certificate_file));
    return certificate ? certificate->public_key : RsaKey();
}

RsaKey rsaReadPublicKey(Files& files, std::string_view file) {
    return RsaKey::read_public(readstringfromfile(files, file));
}

RsaKey rsaReadPrivateKey(Files& files, std::string_view file, std::string_view password) {
    return RsaKey::read_private(readstringfromfile(files, file), password);
}

RsaKey rsaReadPrivateKeyInfo(Files& files, std::string_view file) {
    // The shared reader wants a password, and a file without encryption makes no use of the empty
    // one.
    return rsaReadPrivateKey(files, file, "");
}

std::string GetRSAKeyValueFromCert(Context& context, std::string_view certificate_file) {
    const RsaKey key = rsaGetPublicKeyFromCert(context.files, certificate_file);
    if (key.empty()) {
        context.person.notice(fmt::format("Cannot read certificate file '{}'", certificate_file));
    }
    // No early return is needed after the notice, because the empty key gives empty text.
    return key.xml();
}

}  // namespace demonio
