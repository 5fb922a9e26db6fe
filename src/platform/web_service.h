#pragma once

#include <string>
#include <string_view>

namespace demonio {

struct HttpAnswer {
    int status = 0;  // 0 when no answer came
    std::string body;
};

/// HTTP and HTTPS, for DGI, the central bank and the CFE provider. No operation throws or retries.
class WebService {
public:
    virtual ~WebService() = default;

    /// False when this workstation cannot make calls at all.
    [[nodiscard]] virtual bool available() = 0;
    /// Posts a SOAP 1.1 request and gives the answer in UTF-8; empty when none came, or only a fault.
    [[nodiscard]] virtual std::string callws(std::string_view wsurl, std::string_view soap_action,
                                             std::string_view rut, std::string_view request) = 0;
    [[nodiscard]] virtual HttpAnswer get(std::string_view url) = 0;
};

}  // namespace demonio
