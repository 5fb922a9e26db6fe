/*
 * Signs XML elements in place: a Signature goes just before an element's own end tag, over the
 * text as it stood without it. `xCryptoSign` picks the path. `SignXML` cleans the text, cuts out
 * the elements and hands them one at a time to `SignTag2`, which rewrites the start tag, has
 * `sign_content` sign the result and inserts the finished block. A failure at any step gives an
 * empty string. `xGetDigest` and `xGetHash` read digests back out of signed text.
 */
#include "signing/xml_signature.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "signing/certificate.h"
#include "signing/crypto_utils.h"
#include "signing/signed_info.h"

namespace demonio {
namespace {

constexpr int whole_text_mode = 2;

// The empty URI refers to the whole document, and the enveloped-signature transform has a verifier
// take the Signature out before it computes the digest. That is why the text can be signed before
// the element is inserted.
constexpr SignatureStyle enveloped{
    .more_namespaces = schema_namespaces,
    .canonicalization = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
    .reference_uri = "",
    .transforms =
        R"(<Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature">)"
        "</Transform></Transforms>"};

std::string end_tag_of(std::string_view tag) {
    return fmt::format("</{}>", tag);
}

/// `element` under a start tag that makes it a canonical document of its own.
std::string standalone(std::string_view element, std::string_view tag) {
    const std::size_t content = element.find('>') + 1;
    const bool has_version = contains(element.substr(0, content), "version=");
    return fmt::format(R"(<{} xmlns="{}"{}{}>{})", tag, dgi_cfe_namespace, schema_namespaces,
                       has_version ? R"( version="1.0")" : "", element.substr(content));
}

}  // namespace

std::string xCryptoUtils::SignXML(std::string_view xml, std::string_view tag, int inccert) {
    includebase64cert = includebase64cert || inccert == 1;
    const std::string clean = clean_for_signing(xml);
    const std::vector<std::string> elements = all_tokens(clean, tag);
    if (elements.empty()) {
        return {};
    }
    std::string text = clean.substr(0, clean.find(elements.front()));
    for (const std::string& element : elements) {
        const std::string signed_element = SignTag2(element, tag);
        if (signed_element.empty()) {
            return {};
        }
        text += signed_element;
    }
    // Searching from the back finds the end of the last element even when an identical one comes
    // earlier; the prefix above is cut at the first one for the same reason.
    return text.append(clean, clean.rfind(elements.back()) + elements.back().size());
}

std::string xCryptoUtils::SignTag2(std::string_view element, std::string_view tag) const {
    std::string text = standalone(element, tag);
    // The last end tag is the element's own, since a nested element of the same name closes
    // earlier. A self-closing element has none, and then nothing is signed.
    const std::size_t end_tag = text.rfind(end_tag_of(tag));
    const auto signature =
        end_tag == std::string::npos ? std::nullopt : sign_content(text, enveloped, privatekey);
    if (!signature) {
        return {};
    }
    return text.insert(end_tag,
                       fmt::format(R"(<Signature xmlns="{}">{}{}<KeyInfo><X509Data><X509IssuerSerial>)"
                                   "<X509IssuerName>{}</X509IssuerName>"
                                   "<X509SerialNumber>{}</X509SerialNumber></X509IssuerSerial>"
                                   "<X509Certificate>{}</X509Certificate></X509Data></KeyInfo></Signature>",
                                   dsig_namespace, signature->SignedInfo, signature->SignatureValue,
                                   xml_escape(issuername), issuerserial, x509certificate));
}

std::string xCryptoSign(Context& context, int mode, std::string_view xml, std::string_view tag, int inccert) {
    xCryptoUtils* const certificate = usable_certificate(context);
    if (certificate == nullptr) {
        return {};
    }
    return mode == whole_text_mode ? certificate->SignTag2(xml, tag)
                                   : certificate->SignXML(xml, tag, inccert);
}

std::string xGetDigest(std::string_view signed_text) {
    return value_of(signed_text, "DigestValue");
}

std::string xGetHash(std::string_view signed_text, int cfe_type, std::string_view series,
                     std::int64_t number) {
    // Closing tags and line breaks belong to the search, so number 12 does not match 123. The
    // series is trimmed: "A " is looked up as "A".
    const std::string marker = fmt::format("<TipoCFE>{:3}</TipoCFE>\n<Serie>{}</Serie>\n<Nro>{}</Nro>\n",
                                           cfe_type, trim(series), number);
    return xGetDigest(getenvtoken(signed_text, marker, "CFE"));
}

}  // namespace demonio
