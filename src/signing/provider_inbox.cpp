/*
 * Posts a ready request to one of two provider addresses and reads the answer code as a number.
 */
#include "signing/provider_inbox.h"

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/web_check.h"

namespace demonio {

Decimal xEnvioUCFE(Context& context, std::string_view request) {
    if (!xHayWS(context)) {
        return -1;
    }
    const Settings::Provider& provider = context.settings.provider;
    // The working folder's path decides the address: "consolid" anywhere in it, in upper or lower
    // case, selects the consolidated one.
    const bool consolidated = contains(to_lower(context.files.host_path(".").string()), "consolid");
    const std::string answer =
        context.web.callws(Server::provider, consolidated ? provider.consolidated_url : provider.url,
                           provider.soap_action, provider.caller_rut, request);
    const std::string code = value_of(answer, "CodRta");
    // The code may come with a decimal comma, so "1,5" is read as 1.5.
    return Decimal::parse(strt(code, ",", ".")).value_or(-1);
}

}  // namespace demonio
