/*
 * Sends one signed SOAP request to DGI and cuts the wanted element out of the reply. An action
 * name picks a row of a constant table, and that row decides the service, the element names, the
 * address and whether the data is escaped. The body is built first and signed as text, and then
 * goes into the envelope unchanged, because DGI compares its digest with the one in the signature.
 * Nothing is sent until a certificate, a known action and a finished signature are at hand, and a
 * failure at any step comes back as empty text.
 */
#include "signing/dgi_call.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/soap_namespace.h"
#include "refdata/web_check.h"
#include "signing/certificate.h"
#include "signing/crypto_utils.h"
#include "signing/signed_info.h"

namespace demonio {
namespace {

// The two names are kept apart because neither follows from the other: WS_eFactura goes with
// AWS_EFACTURA, in capitals, but WS_eFactura_Consultas with AWS_eFactura_Consultas.
struct Service {
    std::string_view in_body;
    std::string_view in_soap_action;
};

constexpr Service invoicing{"WS_eFactura", "AWS_EFACTURA"};
constexpr Service queries{"WS_eFactura_Consultas", "AWS_eFactura_Consultas"};

struct Action {
    // In lower case, since `find_action` lowers only the caller's text; a row with a capital here
    // would not be found.
    std::string_view name;
    // Compared by address, so it must point to `invoicing` or `queries` themselves and not to a
    // copy.
    const Service* service;
    std::string_view operation;
    std::string_view wrapper;
    std::string_view answer;

    /// Whole documents travel as escaped text, both ways; a query's elements travel as they are.
    [[nodiscard]] bool carries_documents() const { return service == &invoicing; }
};

// The count has to follow the rows. Too many rows do not compile, but too few leave a blank row
// with a null service, which an empty action name would then find.
constexpr std::array<Action, 9> actions{{
    {"sobre", &invoicing, "EFACRECEPCIONSOBRE", "Datain", "xmlData"},
    {"reporte", &invoicing, "EFACRECEPCIONREPORTE", "Datain", "xmlData"},
    {"estado", &invoicing, "EFACCONSULTARESTADOENVIO", "Datain", "xmlData"},
    {"ruc", &queries, "EFACCONSULTARRUCEMISORES", "Consultarucemisores", "Rucemisoresmail"},
    {"statcfe", &queries, "EFACCONSULTARESTADOCFE", "Cfeid", "Ackconsultaestadocfe"},
    {"statrep", &queries, "EFACCONSULTARENVIOSREPORTE", "Consultaenviosreporte", "Ackconsultaenviosreporte"},
    {"resprep", &queries, "EFACCONSULTARRESPUESTAREPORTE", "Consultarespuestareporte", "Ackrepdiario"},
    {"diacfe", &queries, "EFACCONSULTARCFERECIBIDOS", "Consultacferecibidos", "Ackconsultacferecibidos"},
    {"envios", &queries, "EFACCONSULTARENVIOSCFE", "Cfeid", "Ackconsultaenvioscfe"},
}};

// The reference must name the `u:Id` that `request_body` writes, as it is how the receiver finds
// the signed element.
constexpr SignatureStyle over_the_body{.canonicalization = "http://www.w3.org/2001/10/xml-exc-c14n#",
                                       .reference_uri = "#TheBody"};

/// How every name of WS-Security 1.0 begins.
constexpr std::string_view wss = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss";

// Line breaks inside a literal are sent, while those between two literals are not. They lie
// outside the body and the SignedInfo element, so they do not enter the signature. The key
// reference at the end points to the certificate token by its `u:Id`, and the two must stay equal.
constexpr std::string_view request_form =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<s:Envelope {namespaces}>
<s:Header><o:Security xmlns:o="{wss}-wssecurity-secext-1.0.xsd">
<o:BinarySecurityToken u:Id="TheX509Certificate" ValueType="{wss}-x509-token-profile-1.0#X509v3")"
    R"( EncodingType="{wss}-soap-message-security-1.0#Base64Binary">{certificate}</o:BinarySecurityToken>
<Signature xmlns="{dsig}">{signed_info}
{signature_value}
<KeyInfo><o:SecurityTokenReference>)"
    R"(<o:Reference ValueType="{wss}-x509-token-profile-1.0#X509v3" URI="#TheX509Certificate"/>
</o:SecurityTokenReference></KeyInfo></Signature>
</o:Security></s:Header>
{body}
</s:Envelope>)";

// Upper and lower case do not matter to the caller. The result points into the constant table, so
// it stays valid for the whole run; null means an unknown action.
const Action* find_action(std::string_view name) {
    const auto found = std::ranges::find(actions, to_lower(name), &Action::name);
    return found != actions.end() ? &*found : nullptr;
}

// Written on the envelope and again on the body, where it is part of the digested text, so a
// change here changes the digest too.
std::string envelope_namespaces() {
    return fmt::format(R"(xmlns:dgi="{}" xmlns:s="{}" xmlns:u="{}-wssecurity-utility-1.0.xsd")",
                       dgi_general_namespace, soap_namespace, wss);
}

std::string request_body(const Action& action, std::string_view data) {
    // A query's data goes in as markup, so its values must have been escaped by whoever built the
    // elements.
    const std::string content =
        action.carries_documents() ? xml_element("dgi:xmlData", xml_escape(data)) : std::string(data);
    // DGI's parser would drop a raw carriage return, and then find another digest.
    return fmt::format(R"(<s:Body xmlns="{0}" {1}{2} u:Id="TheBody">)"
                       "<dgi:{3}.{4}><dgi:{5}>{6}</dgi:{5}></dgi:{3}.{4}></s:Body>",
                       dsig_namespace, envelope_namespaces(), schema_namespaces, action.service->in_body,
                       action.operation, action.wrapper, strt(content, "\r", "&#xD;"));
}

// For "sobre" the DGI namespace is followed by action/AWS_EFACTURA.EFACRECEPCIONSOBRE.
std::string soap_action(const Action& action) {
    return fmt::format("{}action/{}.{}", dgi_general_namespace, action.service->in_soap_action,
                       action.operation);
}

const std::string& endpoint(Context& context, const Action& action) {
    const Settings::Dgi& dgi = context.settings.dgi;
    // Queries have a single address, whatever flag files are present.
    if (action.service == &queries) {
        return dgi.query_url;
    }
    // Looked at before the test flag, so certification wins when both files exist. With neither
    // file, documents go to production.
    if (context.files.exists(certification_flag_file)) {
        return dgi.certification_url;
    }
    return context.files.exists(test_flag_file) ? dgi.test_url : dgi.production_url;
}

}  // namespace

std::string xCryptoUtils::SignSoap(std::string_view data, std::string_view action) const {
    const Action* const known = find_action(action);
    if (known == nullptr) {
        return {};
    }
    // Built once and used for both the digest and the envelope; any change to the text in between
    // would break the signature.
    const std::string body = request_body(*known, data);
    const auto signature = sign_content(body, over_the_body, privatekey);
    if (!signature) {
        return {};
    }
    // The inserted texts are not searched for placeholders again, so braces in a document come
    // through as they are.
    return fmt::format(request_form, fmt::arg("namespaces", envelope_namespaces()), fmt::arg("wss", wss),
                       fmt::arg("certificate", x509certificate), fmt::arg("dsig", dsig_namespace),
                       fmt::arg("signed_info", signature->SignedInfo),
                       fmt::arg("signature_value", signature->SignatureValue), fmt::arg("body", body));
}

std::string xcall(Context& context, std::string_view action, std::string_view data) {
    const xCryptoUtils* const certificate = usable_certificate(context);
    const Action* const known = find_action(action);
    if (certificate == nullptr || known == nullptr) {
        return {};
    }
    const std::string request = certificate->SignSoap(data, action);
    // Signing comes before `xHayWS`, so a request that could not be signed ends here without that
    // check.
    if (request.empty() || !xHayWS(context)) {
        return {};
    }
    const std::string answer = gettoken(context.web.callws(Server::dgi, endpoint(context, *known),
                                                           soap_action(*known), certificate->_rut, request),
                                        known->answer);
    // No XML has a zero byte, and a database would cut the stored text short at it.
    if (answer.find('\0') != std::string::npos) {
        return {};
    }
    // Undoes the escaping that a document needs to travel as text. A query's answer keeps its
    // escapes, because it is still markup and decoding it could turn a value into tags.
    return known->carries_documents() ? xml_unescape(answer) : answer;
}

// The values are not escaped here, since they already are element content and an ampersand would
// be escaped twice. `request_body` later escapes the finished element as a whole.
std::string state_query(std::string_view IdReceptor, std::string_view token) {
    return fmt::format(
        R"(<ConsultaCFE xmlns="{}"><IdReceptor>{}</IdReceptor><Token>{}</Token></ConsultaCFE>)",
        dgi_general_namespace, trim(IdReceptor), trim(token));
}

}  // namespace demonio
