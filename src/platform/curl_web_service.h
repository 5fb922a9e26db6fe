#pragma once

#include <functional>
#include <memory>

#include "platform/settings.h"
#include "platform/web_service.h"

namespace demonio {

class CurlHandle;
class TlsWarnings;

/// Every call has the time limit of the settings' `dgi` section, and trusts the authorities that the section
/// of its server names, or else the system's. Connections are kept between calls. A call that fails at TLS
/// also gives a warning that names the server, since to its caller it is only a call without an answer.
class CurlWebService final : public WebService {
public:
    /// A larger answer counts as none.
    static constexpr std::size_t largest_answer = 32U << 20U;

    /// Keeps a reference to `settings`. `while_waiting` is called about every 50 ms of a call, and `warn`
    /// with the text of each warning.
    explicit CurlWebService(const Settings& settings, std::function<void()> while_waiting = {},
                            std::function<void(std::string_view)> warn = {});
    ~CurlWebService() override;

    bool available() override;
    /// The RUT is not sent: the services know the caller from the request.
    std::string callws(Server server, std::string_view wsurl, std::string_view soap_action,
                       std::string_view rut, std::string_view request) override;
    HttpAnswer get(Server server, std::string_view url) override;

private:
    void prepare(Server server, std::string_view url);
    HttpAnswer perform(Server server);

    const Settings& settings_;
    std::unique_ptr<CurlHandle> curl_;
    std::unique_ptr<TlsWarnings> tls_warnings_;
};

}  // namespace demonio
