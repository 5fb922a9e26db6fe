/*
 * Makes SOAP calls and plain GETs over one curl handle, reused from call to call. Both run
 * `prepare`, which sets address, limits and trusted authorities, and then `perform`, which carries
 * out the transfer, passes its result to the TLS warnings and turns a failed one into an empty
 * answer. `callws` puts its headers and body on the handle between the two. As the handle is
 * shared, one call must end before the next begins.
 */
#include "platform/curl_web_service.h"

#include <fmt/core.h>

#include "base/encoding.h"
#include "platform/curl_handle.h"
#include "platform/tls_warnings.h"

namespace demonio {
namespace {

/// The server of a call, and the authorities that its section of the settings trusts.
TlsPeer peer_of(const Settings& settings, Server server) {
    switch (server) {
        case Server::dgi: return {"DGI", "dgi.ca_file", settings.dgi.ca_file};
        case Server::central_bank:
            return {"el Banco Central", "central_bank.ca_file", settings.central_bank.ca_file};
        case Server::provider: return {"el proveedor de CFE", "provider.ca_file", settings.provider.ca_file};
    }
    // The cases above all return, so this serves only a value that none of them names.
    return {"DGI", "dgi.ca_file", settings.dgi.ca_file};
}

}  // namespace

CurlWebService::CurlWebService(const Settings& settings, std::function<void()> while_waiting,
                               std::function<void(std::string_view)> warn)
    : settings_(settings),
      curl_(std::make_unique<CurlHandle>(std::move(while_waiting))),
      tls_warnings_(std::make_unique<TlsWarnings>(std::move(warn))) {}

CurlWebService::~CurlWebService() = default;

bool CurlWebService::available() {
    return curl_->usable();
}

std::string CurlWebService::callws(Server server, std::string_view wsurl, std::string_view soap_action,
                                   std::string_view /*rut*/, std::string_view request) {
    // libcurl keeps a pointer to this list and to the body and copies neither, so both must live
    // until `perform` returns.
    CurlList headers;
    headers.add("Content-Type: text/xml; charset=utf-8");
    headers.add(fmt::format("SOAPAction: \"{}\"", soap_action));
    headers.add("Expect:");  // or a large request would first wait for leave to be sent

    prepare(server, wsurl);
    curl_->set(CURLOPT_HTTPHEADER, headers.get());
    // The size is given because a string_view need not end in a zero byte, where libcurl would
    // otherwise stop counting.
    curl_->set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    // An empty view may hold a null pointer, which would make libcurl ask a read callback for the
    // body.
    curl_->set(CURLOPT_POSTFIELDS, request.empty() ? "" : request.data());
    HttpAnswer answer = perform(server);
    // A SOAP fault comes with status 500.
    return answer.status == 200 ? as_utf8(std::move(answer.body)) : "";
}

HttpAnswer CurlWebService::get(Server server, std::string_view url) {
    prepare(server, url);
    return perform(server);
}

void CurlWebService::prepare(Server server, std::string_view url) {
    curl_->prepare({.url = std::string(url),
                    .protocols = "http,https",
                    .time_limit = std::chrono::seconds(settings_.dgi.timeout_s),
                    .stall_limit = {},
                    .ca_file = peer_of(settings_, server).ca_file,
                    .largest_answer = largest_answer});
}

HttpAnswer CurlWebService::perform(Server server) {
    const CURLcode result = curl_->perform();
    // Told before the failure becomes an empty answer, since the curl code is lost after that.
    tls_warnings_->note(result, peer_of(settings_, server));
    if (result != CURLE_OK) {
        return {};
    }
    return {curl_->status(), curl_->take_answer()};
}

}  // namespace demonio
