#pragma once

#include <functional>
#include <string>

#include "standin/tcp_server.h"

namespace demonio::standin {

struct HttpRequest {
    std::string method;
    std::string path;
    std::string soap_action;  ///< without its quotes
    std::string body;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "text/xml; charset=utf-8";
};

/// Answers the connection's GET and POST requests for as long as it stays open.
void serve_http(Connection& connection, const std::function<HttpAnswer(const HttpRequest&)>& handler);

}  // namespace demonio::standin
