#pragma once

#include "platform/context.h"
#include "signing/pki.h"

namespace demonio {

/// The company certificate with its private key. Steps reach it through `pgetcertemp`, `xCryptoSign` and
/// `xcall`, beside each of which one of its jobs is implemented.
class xCryptoUtils {
public:
    /// Loads a ".pem" file and the ".pfx" file beside it, and gives `_rut`. When something is wrong, a notice
    /// says what, and the result is empty.
    [[nodiscard]] std::string FindCertificate(Context& context, std::string_view file,
                                              std::string_view stored_password);

    // Each of these gives an empty text when it cannot sign.

    /// `xml` cleaned, with every element called `tag` signed.
    [[nodiscard]] std::string SignXML(std::string_view xml, std::string_view tag, int inccert);
    /// One element, with its start tag rewritten and the signature as its last child.
    [[nodiscard]] std::string SignTag2(std::string_view element, std::string_view tag) const;
    /// The whole SOAP request for one of DGI's actions.
    [[nodiscard]] std::string SignSoap(std::string_view data, std::string_view action) const;

    std::string errmsg;
    bool includebase64cert = false;
    std::string issuername;
    std::string issuerserial;
    std::string x509certificate;  // Base64
    RsaKey publickey;
    std::string privkfile;
    RsaKey privatekey;
    std::string _tit;   // the password that opened `privkfile`
    std::string _rut;   // "RUC" and the 12 characters that follow it in the subject
    std::string _base;  // the certificate's path in lower case, without ".pem"
    std::string _notafter;
};

}  // namespace demonio
