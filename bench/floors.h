// The least work that a signature and a durable file take, done without any of the daemon's code.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <openssl/evp.h>

#include "signing/openssl_handles.h"

namespace demonio::bench {

/// A new RSA key of 2048 bits.
class BareSigner {
public:
    BareSigner();

    /// One signature of a digest that is given, in a context that is ready.
    void sign() const;
    /// What libxmlsec needs for an enveloped signature: it parses `xml`, signs it and writes it out.
    void sign_with_xmlsec(std::string_view xml) const;

private:
    Owned<EVP_PKEY, EVP_PKEY_free> key_;
    Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context_;
};

/// Writes a draft, flushes it, renames it to `file` and flushes the folder.
void write_durably(const std::filesystem::path& file, std::string_view bytes);

}  // namespace demonio::bench
