/*
 * Checks XML signatures with xmlsec, and reads the signer's RUC from a certificate. There are two
 * kinds of signature: one inside an element that covers that element, and one in a SOAP header
 * that covers the body. Both paths find the certificate and the expected reference, then share
 * `verify`; a problem comes back as text, and an empty string means that none was found.
 */
#include "standin/signature.h"

#include <array>

#include <openssl/err.h>
#include <openssl/x509.h>
#include <xmlsec/xmlsec.h>
// xmlsec.h must come before the library's other headers.
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmldsig.h>

#include "standin/text.h"

namespace demonio::standin {
namespace {

using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Null when the bytes are not a DER certificate. `d2i_X509` moves the pointer it is given, hence
// the separate variable.
Certificate read_certificate(Element holder) {
    const std::string der = from_base64(holder.text());
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    return {d2i_X509(nullptr, &bytes, der.size()), X509_free};
}

// In decimal, the form that X509SerialNumber has in an XML signature.
std::string serial_number(const X509* certificate) {
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr);
    char* digits = BN_bn2dec(number);
    std::string text = digits;
    OPENSSL_free(digits);
    BN_free(number);
    return text;
}

/// `uri` is the one reference that the signature must make.
std::string verify(Element signature, const Certificate& certificate, const std::string& uri) {
    if (!signature.is(signature_namespace, "Signature")) {
        return "there is no signature";
    }
    if (!certificate) {
        ERR_clear_error();
        return "the signer's certificate is missing or unreadable";
    }
    const std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> context(
        xmlSecDSigCtxCreate(nullptr), xmlSecDSigCtxDestroy);
    // References may only point into the document itself, so checking one never fetches a file or
    // a URL.
    context->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    // The key comes from the given certificate, and the context frees it.
    context->signKey = xmlSecKeyCreate();
    xmlSecKeySetValue(context->signKey, xmlSecOpenSSLEvpKeyAdopt(X509_get_pubkey(certificate.get())));
    const int result = xmlSecDSigCtxVerify(context.get(), signature.node());
    ERR_clear_error();
    // A negative result means that the check couldn't be carried out; a signature that doesn't
    // match is told by the statuses below.
    if (result < 0 || xmlSecPtrListGetSize(&context->signedInfoReferences) != 1) {
        return "the signature is malformed";
    }
    const auto* reference =
        static_cast<xmlSecDSigReferenceCtx*>(xmlSecPtrListGetItem(&context->signedInfoReferences, 0));
    // This ties the result to the expected content, as a valid signature over another part would
    // pass the other checks. A reference without a URI fails too, even when `uri` is empty.
    if (xmlStrEqual(reference->uri, BAD_CAST uri.c_str()) == 0) {
        return "the signature refers to something else";
    }
    if (reference->status != xmlSecDSigStatusSucceeded) {
        return "the digest does not match the signed content";
    }
    return context->status == xmlSecDSigStatusSucceeded ? "" : "the signature value is wrong";
}

}  // namespace

std::string signature_problem(Element element) {
    // An empty reference URI means the whole document, so the element needs a document of its own.
    // The signature must be its last child element.
    const Document alone(element);
    const Element signature(xmlLastElementChild(alone.root().node()));
    const Certificate certificate = read_certificate(signature.find("X509Certificate"));
    const Element serial = signature.find("X509SerialNumber");
    if (certificate && serial && serial.text() != serial_number(certificate.get())) {
        return "X509SerialNumber is not the certificate's";
    }
    return verify(signature, certificate, "");
}

std::string soap_signature_problem(const Document& request) {
    if (!request.problem().empty()) {
        return request.problem();
    }
    const Element body = request.root().find("Body");
    if (!request.root().is(soap_namespace, "Envelope") || !body.is(soap_namespace, "Body")) {
        return "it is not a SOAP 1.1 request";
    }
    xmlAttr* attribute = xmlHasProp(body.node(), BAD_CAST "Id");
    if (attribute == nullptr) {
        return "the body has no Id for a signature to refer to";
    }
    const std::string id = Element(attribute->children).text();
    // No DTD says that this attribute is an ID, so it is registered by hand; otherwise "#" and its
    // value would lead to no node.
    xmlAddID(nullptr, body.node()->doc, BAD_CAST id.c_str(), attribute);
    const Element security = request.root().find("Header").find("Security");
    return verify(security.find("Signature"), read_certificate(security.find("BinarySecurityToken")),
                  "#" + id);
}

// Does not check the signature, which is left to `soap_signature_problem`.
std::string signer_ruc(const Document& request) {
    const Certificate certificate = read_certificate(request.root().find("BinarySecurityToken"));
    if (!certificate) {
        return {};
    }
    std::array<char, 1024> buffer{};
    X509_NAME_oneline(X509_get_subject_name(certificate.get()), buffer.data(), buffer.size());
    const std::string subject = buffer.data();
    const auto at = subject.find("=RUC");
    // The 4 skips "=RUC": a subject with "=RUC210000000012/" gives "210000000012".
    return at == std::string::npos ? "" : subject.substr(at + 4, 12);
}

}  // namespace demonio::standin
