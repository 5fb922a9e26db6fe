// Certificates that no authority stands behind, for the sandbox and the tests.
#pragma once

#include <string>

namespace demonio::sandbox {

/// A new RSA key of 2048 bits, in PEM form.
[[nodiscard]] std::string make_private_key();

struct CertificateOrder {
    std::string private_key;
    std::string ruc;       // goes into the subject, unless it is empty
    std::string password;  // of the PKCS#12 file
    std::string name = "ALMACÉN DEL PUERTO S.A.";
    std::string not_before = "20000101000000Z";
    std::string not_after = "20991231235959Z";
};

struct CertificateFiles {
    std::string pem;
    std::string pfx;
};

/// Throws FatalError when OpenSSL refuses the order. The PKCS#12 file is quick to open, and so to guess at.
[[nodiscard]] CertificateFiles make_certificate(const CertificateOrder& order);

}  // namespace demonio::sandbox
