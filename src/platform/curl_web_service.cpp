#include "platform/curl_web_service.h"

#include <fmt/core.h>

#include "base/encoding.h"
#include "platform/curl_handle.h"

namespace demonio {

CurlWebService::CurlWebService(const Settings& settings, std::function<void()> while_waiting)
    : settings_(settings), curl_(std::make_unique<CurlHandle>(std::move(while_waiting))) {}

CurlWebService::~CurlWebService() = default;

bool CurlWebService::available() {
    return curl_->usable();
}

std::string CurlWebService::callws(Server server, std::string_view wsurl, std::string_view soap_action,
                                   std::string_view /*rut*/, std::string_view request) {
    CurlList headers;
    headers.add("Content-Type: text/xml; charset=utf-8");
    headers.add(fmt::format("SOAPAction: \"{}\"", soap_action));
    headers.add("Expect:");  // or a large request would first wait for leave to be sent

    prepare(server, wsurl);
    curl_->set(CURLOPT_HTTPHEADER, headers.get());
    curl_->set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    curl_->set(CURLOPT_POSTFIELDS, request.empty() ? "" : request.data());
    HttpAnswer answer = perform();
    // A SOAP fault comes with status 500.
    return answer.status == 200 ? as_utf8(std::move(answer.body)) : "";
}

HttpAnswer CurlWebService::get(Server server, std::string_view url) {
    prepare(server, url);
    return perform();
}

void CurlWebService::prepare(Server server, std::string_view url) {
    curl_->prepare({.url = std::string(url),
                    .protocols = "http,https",
                    .time_limit = std::chrono::seconds(settings_.dgi.timeout_s),
                    .stall_limit = {},
                    .ca_file = trusted_authorities(server),
                    .largest_answer = largest_answer});
}

const std::string& CurlWebService::trusted_authorities(Server server) const {
    switch (server) {
        case Server::dgi: return settings_.dgi.ca_file;
        case Server::central_bank: return settings_.central_bank.ca_file;
        case Server::provider: return settings_.provider.ca_file;
    }
    return settings_.dgi.ca_file;
}

HttpAnswer CurlWebService::perform() {
    if (curl_->perform() != CURLE_OK) {
        return {};
    }
    return {curl_->status(), curl_->take_answer()};
}

}  // namespace demonio
