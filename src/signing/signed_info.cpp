/*
 * Signs in two steps, as XML signatures do: the content's digest goes into a SignedInfo element,
 * and the private key signs the text of that element. Both pieces are returned for the caller to
 * place.
 */
#include "signing/signed_info.h"

#include <fmt/core.h>

#include "base/xml_text.h"
#include "signing/conversions.h"

namespace demonio {

std::optional<SignatureElements> sign_content(std::string_view content, const SignatureStyle& style,
                                              const RsaKey& private_key) {
    // The content is digested byte for byte, without canonicalizing, so it must arrive in its
    // final form.
    const std::string digest = cnvB64StrFromBytes(sha1(content));
    // Empty elements have separate end tags and the namespace is declared here, because canonical
    // XML writes them so and the receiver checks the signature over that form.
    std::string signed_info =
        fmt::format(R"(<SignedInfo xmlns="{0}"{1}>)"
                    R"(<CanonicalizationMethod Algorithm="{2}"></CanonicalizationMethod>)"
                    R"(<SignatureMethod Algorithm="{0}rsa-sha1"></SignatureMethod>)"
                    R"(<Reference URI="{3}">{4})"
                    R"(<DigestMethod Algorithm="{0}sha1"></DigestMethod>)"
                    "<DigestValue>{5}</DigestValue>"
                    "</Reference></SignedInfo>",
                    dsig_namespace, style.more_namespaces, style.canonicalization, style.reference_uri,
                    style.transforms, digest);
    const std::string value = cnvB64StrFromBytes(private_key.sign(signed_info));
    // A failed digest shows only here; the signature made over the blank value is then thrown
    // away.
    if (digest.empty() || value.empty()) {
        return std::nullopt;
    }
    return SignatureElements{std::move(signed_info), xml_element("SignatureValue", value)};
}

}  // namespace demonio
