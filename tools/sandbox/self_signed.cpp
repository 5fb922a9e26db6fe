/*
 * Makes RSA keys and self-signed certificates with OpenSSL. The PEM text from `make_private_key`
 * can serve as the order's `private_key`; `make_certificate` reads it back, fills in and signs the
 * certificate, and packs both into a password-protected PKCS#12 container. `require` turns a
 * failed step into a FatalError, and the owning handles then free what was made so far.
 */
#include "sandbox/self_signed.h"

#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include "platform/fatal_error.h"
#include "signing/openssl_handles.h"
#include "signing/pki.h"

namespace demonio::sandbox {
namespace {

using Key = Owned<EVP_PKEY, EVP_PKEY_free>;

void require(bool done) {
    if (!done) {
        throw FatalError("Cannot make a certificate: " + pkiGetLastError());
    }
}

void add_attribute(X509_NAME* name, const char* attribute, const std::string& value) {
    // -1 appends the entry and 0 makes it a part of its own, so the name keeps the order of the
    // calls.
    require(X509_NAME_add_entry_by_txt(name, attribute, MBSTRING_UTF8, bytes_of(value),
                                       static_cast<int>(value.size()), -1, 0) == 1);
}

void fill(X509* certificate, const CertificateOrder& order, EVP_PKEY* key) {
    // The same for each certificate, so it does not tell two of them apart.
    constexpr long serial = 20130520;
    X509_NAME* const name = X509_get_subject_name(certificate);
    add_attribute(name, "C", "UY");
    if (!order.ruc.empty()) {
        add_attribute(name, "serialNumber", "RUC" + order.ruc);
    }
    add_attribute(name, "CN", order.name);
    // The issuer is a copy of the subject, so the name must be complete by now. Signing comes last
    // because the signature covers all the other fields; it returns a length, hence the test for
    // more than 0. The dates need the form 20300101000000Z, or the call fails.
    require(X509_set_version(certificate, X509_VERSION_3) == 1 &&
            X509_set_issuer_name(certificate, name) == 1 &&
            ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial) == 1 &&
            ASN1_TIME_set_string_X509(X509_getm_notBefore(certificate), order.not_before.c_str()) == 1 &&
            ASN1_TIME_set_string_X509(X509_getm_notAfter(certificate), order.not_after.c_str()) == 1 &&
            X509_set_pubkey(certificate, key) == 1 && X509_sign(certificate, key, EVP_sha256()) > 0);
}

}  // namespace

std::string make_private_key() {
    const Key key(EVP_RSA_gen(2048));
    require(key != nullptr);
    return written_by([&](BIO* out) {
        // Without a cipher the key is written unencrypted, so reading it back needs no password.
        return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

CertificateFiles make_certificate(const CertificateOrder& order) {
    // One round for the encryption and one for the MAC make the container quick to write and open.
    constexpr int iterations = 1;
    // The reader lives until the end of this statement, long enough for the key to be read. Text
    // that holds no key gives null, which `require` catches.
    const Key key(PEM_read_bio_PrivateKey(reader_of(order.private_key).get(), nullptr, nullptr, nullptr));
    const Owned<X509, X509_free> certificate(X509_new());
    require(key && certificate);
    fill(certificate.get(), order, key.get());
    // The nulls leave out a friendly name and further certificates, and the first two zeros choose
    // OpenSSL's default encryption.
    const Owned<PKCS12, PKCS12_free> container(PKCS12_create(order.password.c_str(), nullptr, key.get(),
                                                             certificate.get(), nullptr, 0, 0, iterations,
                                                             iterations, 0));
    require(container != nullptr);
    return {written_by([&](BIO* out) { return PEM_write_bio_X509(out, certificate.get()); }),
            written_by([&](BIO* out) { return i2d_PKCS12_bio(out, container.get()); })};
}

}  // namespace demonio::sandbox
