/*
 * Wraps OpenSSL's keys, certificates, PKCS#12 files, digests and ciphers in types that free
 * themselves. Keys from files, certificates and containers all pass through the `RsaKey`
 * constructor, which takes ownership and turns anything but RSA into the empty key. Failures come
 * back as empty values, and OpenSSL's own error queue holds the reason for `pkiGetLastError`. The
 * module with the older ciphers is loaded only around the reading of keys and containers, so its
 * owner must live until the parsing is over.
 */
#include "signing/pki.h"

#include <array>
#include <ctime>

#include <fmt/core.h>
#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "signing/conversions.h"
#include "signing/openssl_handles.h"

namespace demonio {
namespace {

using OwnedX509 = Owned<X509, X509_free>;
using BigNumber = Owned<BIGNUM, BN_free>;

/// Makes the older ciphers, which OpenSSL keeps apart, available while the result lives.
auto decpki() {
    // The last argument keeps OpenSSL's default algorithms available beside the module. The result
    // is null when the module cannot be loaded, and reading then goes on without it.
    return Owned<OSSL_PROVIDER, OSSL_PROVIDER_unload>(OSSL_PROVIDER_try_load(nullptr, "legacy", 1));
}

RsaKey decode_key(std::string_view content, int selection, std::string_view password) {
    // Declared first so that it is released last, after the decoder that may use its ciphers.
    const auto older_ciphers = decpki();
    EVP_PKEY* key = nullptr;
    // The null format and structure let OpenSSL find out by itself whether the content is PEM or
    // DER.
    const Owned<OSSL_DECODER_CTX, OSSL_DECODER_CTX_free> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, nullptr, nullptr, "RSA", selection, nullptr, nullptr));
    if (decoder) {
        OSSL_DECODER_CTX_set_passphrase(decoder.get(), bytes_of(password), password.size());
        // The result is not looked at, because `key` stays null on failure and a null key makes
        // the empty `RsaKey`.
        OSSL_DECODER_from_bio(decoder.get(), reader_of(content).get());
    }
    return RsaKey(key);
}

/// Null when it cannot be made ready.
Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> signer_for(EVP_PKEY* key) {
    Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> signer(EVP_PKEY_CTX_new(key, nullptr));
    // The order is fixed: the digest can be set only on a context that is ready to sign. Naming
    // SHA-1 makes OpenSSL put the digest's identifier into the signature, as PKCS#1 v1.5 requires.
    const bool ready = signer && EVP_PKEY_sign_init(signer.get()) == 1 &&
                       EVP_PKEY_CTX_set_signature_md(signer.get(), EVP_sha1()) == 1;
    return ready ? std::move(signer) : nullptr;
}

// Gives the number as big-endian bytes without leading zeros, in Base64, as `RSAKeyValue` wants
// it. The exponent 65537 is the bytes 01 00 01 and becomes AQAB.
std::string key_number(const EVP_PKEY* key, const char* name) {
    // Null asks OpenSSL to allocate the number, which `BigNumber` then frees.
    BIGNUM* found = nullptr;
    EVP_PKEY_get_bn_param(key, name, &found);
    const BigNumber number(found);
    if (!number) {
        return {};
    }
    std::string bytes(BN_num_bytes(number.get()), '\0');
    BN_bn2bin(number.get(), bytes_of(bytes));
    return cnvB64StrFromBytes(bytes);
}

std::string decimal_text(const ASN1_INTEGER* integer) {
    const BigNumber number(ASN1_INTEGER_to_BN(integer, nullptr));
    char* const digits = number ? BN_bn2dec(number.get()) : nullptr;
    std::string text = digits != nullptr ? digits : "";
    // The digits are OpenSSL's memory and were copied above; freeing null does nothing.
    OPENSSL_free(digits);
    return text;
}

std::string name_text(const X509_NAME* name) {
    return written_by([name](BIO* out) {
        // Without the cleared flag, RFC 2253 output would write Ñ as \C3\91 instead of its two
        // UTF-8 bytes.
        return X509_NAME_print_ex(out, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    });
}

std::string time_text(const ASN1_TIME* time) {
    std::tm utc{};
    if (ASN1_TIME_to_tm(time, &utc) != 1) {
        return {};
    }
    // `std::tm` counts years from 1900 and months from 0, so 124 and 0 give 2024-01.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::optional<X509Certificate> describe(const OwnedX509& certificate) {
    X509* const x509 = certificate.get();
    if (x509 == nullptr) {
        return std::nullopt;
    }
    // The serial, names and times are borrowed from the certificate and copied into text here.
    // `X509_get_pubkey` instead hands over a reference of its own, which `RsaKey` releases.
    return X509Certificate{.der = written_by([x509](BIO* out) { return i2d_X509_bio(out, x509); }),
                           .pem = written_by([x509](BIO* out) { return PEM_write_bio_X509(out, x509); }),
                           .serial = decimal_text(X509_get0_serialNumber(x509)),
                           .issuer = name_text(X509_get_issuer_name(x509)),
                           .subject = name_text(X509_get_subject_name(x509)),
                           .not_before = time_text(X509_get0_notBefore(x509)),
                           .not_after = time_text(X509_get0_notAfter(x509)),
                           .public_key = RsaKey(X509_get_pubkey(x509))};
}

}  // namespace

RsaKey::RsaKey(EVP_PKEY* key) {
    if (key != nullptr && EVP_PKEY_is_a(key, "RSA") == 1) {
        key_.reset(key, EVP_PKEY_free);
        // When this fails the key still serves for comparing, encrypting and `xml`; only `sign`
        // gives empty text.
        signer_ = signer_for(key);
    } else {
        // The key was handed over even when it is refused, so it is freed here.
        EVP_PKEY_free(key);
    }
}

RsaKey RsaKey::read_public(std::string_view file_content) {
    return decode_key(file_content, EVP_PKEY_PUBLIC_KEY, "");
}

RsaKey RsaKey::read_private(std::string_view file_content, std::string_view password) {
    return decode_key(file_content, OSSL_KEYMGMT_SELECT_PRIVATE_KEY, password);
}

bool RsaKey::matches(const RsaKey& other) const {
    // OpenSSL compares the public parts, which a private key holds as well, so a private key
    // matches its certificate's key. Two empty keys do not match.
    return key_ && other.key_ && EVP_PKEY_eq(key_.get(), other.key_.get()) == 1;
}

std::string RsaKey::sign(std::string_view message) const {
    const std::string digest = sha1(message);
    if (!signer_ || digest.empty()) {
        return {};
    }
    // A PKCS#1 v1.5 signature is as long as the modulus, 256 bytes for a 2048-bit key, so the
    // buffer is returned without trimming.
    std::string signature(EVP_PKEY_get_size(key_.get()), '\0');
    std::size_t size = signature.size();
    const bool done =
        EVP_PKEY_sign(signer_.get(), bytes_of(signature), &size, bytes_of(digest), digest.size()) == 1;
    return done ? signature : "";
}

std::string RsaKey::encrypt(std::string_view message) const {
    const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> cipher(key_ ? EVP_PKEY_CTX_new(key_.get(), nullptr)
                                                             : nullptr);
    if (!cipher) {
        return {};
    }
    std::string block(EVP_PKEY_get_size(key_.get()), '\0');
    std::size_t size = block.size();
    // The padding takes at least 11 bytes, so a 2048-bit key encrypts up to 245 bytes and a longer
    // message gives empty text. The padding is random, and the same message gives another block
    // each time.
    const bool done =
        EVP_PKEY_encrypt_init(cipher.get()) == 1 &&
        EVP_PKEY_encrypt(cipher.get(), bytes_of(block), &size, bytes_of(message), message.size()) == 1;
    return done ? block : "";
}

std::string RsaKey::xml() const {
    if (!key_) {
        return {};
    }
    return xml_element("RSAKeyValue",
                       xml_element("Modulus", key_number(key_.get(), OSSL_PKEY_PARAM_RSA_N)) +
                           xml_element("Exponent", key_number(key_.get(), OSSL_PKEY_PARAM_RSA_E)));
}

std::optional<X509Certificate> read_certificate(std::string_view file_content) {
    const Bio reader = reader_of(file_content);
    // PEM is known by its opening line, and anything else is tried as DER. Of several certificates
    // in a PEM file the first is read. A failed parse gives null, which `describe` turns into
    // nothing.
    return describe(OwnedX509(contains(file_content, "-----BEGIN")
                                  ? PEM_read_bio_X509(reader.get(), nullptr, nullptr, nullptr)
                                  : d2i_X509_bio(reader.get(), nullptr)));
}

Pkcs12 read_pkcs12(std::string_view file_content, const std::string& password) {
    const auto older_ciphers = decpki();
    const Owned<PKCS12, PKCS12_free> container(d2i_PKCS12_bio(reader_of(file_content).get(), nullptr));
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    if (!container) {
        return {};
    }
    if (PKCS12_parse(container.get(), password.c_str(), &key, &certificate, nullptr) != 1) {
        // A wrong password fails the file's MAC first, with another reason.
        const bool unsupported = ERR_GET_REASON(ERR_peek_last_error()) == ERR_R_UNSUPPORTED;
        // Both conditions are needed: with the module loaded, an unsupported cipher has some other
        // cause that loading it would not cure.
        return {.needs_legacy_module = !older_ciphers && unsupported};
    }
    // Both raw pointers get an owner here. A part that the container lacks is null and becomes the
    // empty key or no certificate.
    return {RsaKey(key), describe(OwnedX509(certificate))};
}

// An empty message has a digest of 20 bytes like any other, so an empty result means failure.
std::string sha1(std::string_view message) {
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    const bool done =
        EVP_Digest(message.data(), message.size(), bytes_of(digest), nullptr, EVP_sha1(), nullptr) == 1;
    return done ? digest : "";
}

std::string triple_des(std::string_view blocks, std::string_view key, std::string_view vector) {
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> cipher(EVP_CIPHER_CTX_new());
    // OpenSSL is given the key and vector without their lengths and reads 24 and 8 bytes, so the
    // sizes must be checked first.
    if (!cipher || key.size() != 24 || vector.size() != 8 || blocks.size() % 8 != 0) {
        return {};
    }
    std::string encrypted(blocks.size(), '\0');
    int size = 0;
    // There is no final step, since that would add a block of padding. Whole blocks come out of
    // the update in full: 16 bytes in, 16 out.
    const bool done =
        EVP_EncryptInit_ex(cipher.get(), EVP_des_ede3_cbc(), nullptr, bytes_of(key), bytes_of(vector)) == 1 &&
        EVP_EncryptUpdate(cipher.get(), bytes_of(encrypted), &size, bytes_of(blocks),
                          static_cast<int>(blocks.size())) == 1;
    return done ? encrypted : "";
}

std::string pkiGetLastError() {
    std::array<char, 512> text{};
    // Peeking leaves the error in the queue, so a second call gives the same words.
    if (const unsigned long code = ERR_peek_last_error(); code != 0) {
        ERR_error_string_n(code, text.data(), text.size());
    }
    return text.data();
}

std::string pkiErrorLookup(unsigned long code) {
    const char* const reason = ERR_reason_error_string(code);
    // OpenSSL gives null for a code that it has no words for.
    return reason != nullptr ? left(reason, 127) : "";
}

}  // namespace demonio
