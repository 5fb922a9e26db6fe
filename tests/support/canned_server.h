#pragma once

#include <fmt/core.h>

#include "base/text.h"
#include "standin/http.h"
#include "standin/tcp_server.h"

namespace demonio {

/// Gives one answer to every request, with the path asked for in place of "PATH".
inline standin::TcpServer server_saying(const std::string& body) {
    return {0, [body](standin::Connection& connection) {
                serve_http(connection, [&](const standin::HttpRequest& request) {
                    return standin::HttpAnswer{200, strt(body, "PATH", request.path.substr(1))};
                });
            }};
}

inline std::string url_of(const standin::TcpServer& server, std::string_view path = "") {
    return fmt::format("http://127.0.0.1:{}/{}", server.port(), path);
}

}  // namespace demonio
