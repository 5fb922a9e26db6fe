// RSA keys from files, in PEM or DER form. A file that cannot be read gives the empty key and shows nothing.
#pragma once

#include "platform/context.h"
#include "signing/pki.h"

namespace demonio {

[[nodiscard]] RsaKey rsaGetPublicKeyFromCert(Files& files, std::string_view certificate_file);
[[nodiscard]] RsaKey rsaReadPublicKey(Files& files, std::string_view file);
/// From an encrypted file.
[[nodiscard]] RsaKey rsaReadPrivateKey(Files& files, std::string_view file, std::string_view password);
/// From a file that is not encrypted.
[[nodiscard]] RsaKey rsaReadPrivateKeyInfo(Files& files, std::string_view file);

/// A certificate's public key as an `RSAKeyValue` element; empty, after a notice, when it cannot be read.
[[nodiscard]] std::string GetRSAKeyValueFromCert(Context& context, std::string_view certificate_file);

}  // namespace demonio
