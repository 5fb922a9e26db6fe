// Certificates, RSA, SHA-1 and Triple-DES. Whatever fails gives an empty result and shows nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_ctx_st;
struct evp_pkey_st;

namespace demonio {

/// A public or a private RSA key, parsed once. Copies share it.
class RsaKey {
public:
    RsaKey() = default;
    /// Takes `key` over. Null, or a key of another kind, gives the empty key.
    explicit RsaKey(evp_pkey_st* key);

    /// From the content of a key file, in PEM or DER form.
    [[nodiscard]] static RsaKey read_public(std::string_view file_content);
    [[nodiscard]] static RsaKey read_private(std::string_view file_content, std::string_view password);

    [[nodiscard]] bool empty() const { return !key_; }
    /// Whether the two are halves of one pair.
    [[nodiscard]] bool matches(const RsaKey& other) const;
    /// RSASSA-PKCS1-v1_5 with SHA-1.
    [[nodiscard]] std::string sign(std::string_view message) const;
    /// RSAES-PKCS1-v1_5.
    [[nodiscard]] std::string encrypt(std::string_view message) const;
    /// The public half as the `RSAKeyValue` element of XML signatures.
    [[nodiscard]] std::string xml() const;

private:
    std::shared_ptr<evp_pkey_st> key_;
    std::shared_ptr<evp_pkey_ctx_st> signer_;  // made ready once, for every signature
};

struct X509Certificate {
    std::string der;
    std::string pem;
    std::string serial;  // in decimal digits
    std::string issuer;  // names as RFC 2253 writes them, in UTF-8
    std::string subject;
    std::string not_before;  // as `iso_datestring` writes times
    std::string not_after;
    RsaKey public_key;
};

/// From the content of a file in PEM or DER form.
[[nodiscard]] std::optional<X509Certificate> read_certificate(std::string_view file_content);

struct Pkcs12 {
    RsaKey private_key;
    std::optional<X509Certificate> certificate;
    /// Nothing was read because the file's protection is one of the older ciphers (RC2), and OpenSSL's module
    /// "legacy", which holds them, could not be loaded.
    bool needs_legacy_module = false;
};

/// Also opens files with the older RC2 and Triple-DES protection, while OpenSSL's module "legacy" can be
/// loaded.
[[nodiscard]] Pkcs12 read_pkcs12(std::string_view file_content, const std::string& password);

[[nodiscard]] std::string sha1(std::string_view message);
/// CBC mode with a key of 24 bytes and a vector of 8. `blocks` is a multiple of 8 bytes; nothing is added.
[[nodiscard]] std::string triple_des(std::string_view blocks, std::string_view key, std::string_view vector);

/// OpenSSL's words for its last error, at most 511 characters; empty when there was none.
[[nodiscard]] std::string pkiGetLastError();
/// OpenSSL's words for one of its error codes, at most 127 characters.
[[nodiscard]] std::string pkiErrorLookup(unsigned long code);

}  // namespace demonio
