#pragma once

#include <string>
#include <string_view>

namespace demonio {

struct HttpAnswer {
    int status = 0;  // 0 when no answer came
    std::string body;
};

/// Whose server a call goes to. Each has its own trusted authorities.
enum class Server { dgi, central_bank, provider };

/// HTTP and HTTPS, for DGI, the central bank and the CFE provider. No operation throws or retries.
class WebService {
public:
    virtual ~WebService() = default;

    /// False when this workstation cannot make calls at all.
    [[nodiscard]] virtual bool available() = 0;
    /// Posts a SOAP 1.1 request and gives the answer in UTF-8; empty when none came, or only a fault.
    [[nodiscard]] virtual std::string callws(Server server, std::string_view wsurl,
                                             std::string_view soap_action, std::string_view rut,
                                             std::string_view request) = 0;
    [[nodiscard]] virtual HttpAnswer get(Server server, std::string_view url) = 0;
};

}  // namespace demonio
