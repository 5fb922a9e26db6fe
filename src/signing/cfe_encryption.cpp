/*
 * Replaces one element of a CFE by its XML Encryption form. The element is enciphered with Triple
 * DES, and the key travels beside it, itself encrypted with the public RSA key of the recipient.
 * The text is changed only after both encryptions have succeeded, so a failure returns the CFE as
 * it was given.
 */
#include "signing/cfe_encryption.h"

#include <fmt/core.h>

#include "base/xml_text.h"
#include "signing/conversions.h"
#include "signing/key_files.h"
#include "signing/signed_info.h"

namespace demonio {
namespace {

constexpr char recipient_certificate[] = "dgiprueba.pem";
constexpr char xenc_namespace[] = "http://www.w3.org/2001/04/xmlenc#";

// {0} is the encryption namespace, which also begins the type and algorithm names; {1} is the
// signature namespace, {2} the wrapped key and {3} the enciphered element.
constexpr std::string_view encrypted_form = R"(<EncryptedData xmlns:xenc="{0}" Type="{0}Element">
<EncryptionMethod Algorithm="{0}tripledes-cbc"/>
<KeyInfo xmlns:dsig="{1}">
<EncryptedKey Recipient="name:CERT_DGI_EFACTURA">
<EncryptionMethod Algorithm="{0}rsa-1_5"/>
<KeyInfo><KeyName>CERT_DGI_EFACTURA</KeyName></KeyInfo>
<CipherData><CipherValue>{2}</CipherValue></CipherData></EncryptedKey></KeyInfo>
<CipherData><CipherValue>{3}</CipherValue></CipherData></EncryptedData>)";

std::string in_whole_blocks(std::string text) {
    constexpr std::size_t block = 8;
    // The size is rounded up to a multiple of 8: 17 bytes become (17 + 7) / 8 * 8 = 24, while 16
    // stay 16. The added spaces fall after the closing tag and leave the element itself unchanged.
    text.resize((text.size() + block - 1) / block * block, ' ');
    return text;
}

}  // namespace

EncryptedCfe xtriple(Context& context, std::string_view cfe) {
    std::string text(cfe);
    const std::string element = gettoken(cfe, "Compl_Fiscal_Data");
    if (element.empty()) {
        return {EncryptedCfe::Result::nothing_to_encrypt, text};
    }
    const std::string key = cnvBytesFromHexStr(context.settings.encryption.key);
    const std::string vector = cnvBytesFromHexStr(context.settings.encryption.vector);
    const std::string cipher_text = triple_des(in_whole_blocks(element), key, vector);
    // The vector goes in front of the key within one RSA block, so the reader has to split them in
    // that order.
    const std::string wrapped_key =
        rsaGetPublicKeyFromCert(context.files, recipient_certificate).encrypt(vector + key);
    if (cipher_text.empty() || wrapped_key.empty()) {
        return {EncryptedCfe::Result::failed, text};
    }
    // Relies on `gettoken` giving the element exactly as it stands in the CFE, since `replace`
    // throws when `find` has no match.
    text.replace(text.find(element), element.size(),
                 fmt::format(encrypted_form, xenc_namespace, dsig_namespace, cnvB64StrFromBytes(wrapped_key),
                             cnvB64StrFromBytes(cipher_text)));
    return {EncryptedCfe::Result::encrypted, text};
}

}  // namespace demonio
