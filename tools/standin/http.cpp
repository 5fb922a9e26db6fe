/*
 * Runs httplib's HTTP parser over a connection that is already open, and gives each parsed GET or
 * POST, whatever its path, to one handler.
 */
#include "standin/http.h"

#include <httplib.h>

namespace demonio::standin {
namespace {

class Stream : public httplib::Stream {
public:
    explicit Stream(Connection& connection) : connection_(connection) {}

    // Both are a plain yes, so that httplib goes straight on to `read` or `write` without polling
    // the socket first.
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    // An empty read copies nothing and returns 0, which httplib takes as the end of the stream.
    ssize_t read(char* buffer, size_t size) override { return connection_.read(size).copy(buffer, size); }
    ssize_t write(const char* bytes, size_t size) override {
        return connection_.write({bytes, size}) ? static_cast<ssize_t>(size) : -1;
    }
    void get_remote_ip_and_port(std::string& /*ip*/, int& /*port*/) const override {}
    void get_local_ip_and_port(std::string& /*ip*/, int& /*port*/) const override {}
    socket_t socket() const override { return connection_.socket(); }

private:
    Connection& connection_;
};

/// httplib's protocol without its listener, which polls, and waits for idle connections when it stops.
class Protocol : public httplib::Server {
public:
    // Blocks until a request can't be read or one ends the connection: `process_request` then
    // returns false or sets `closed`.
    void serve(Connection& connection) {
        Stream stream(connection);
        bool closed = false;
        while (!closed && process_request(stream, false, closed, nullptr)) {
        }
    }
};

}  // namespace

void serve_http(Connection& connection, const std::function<HttpAnswer(const HttpRequest&)>& handler) {
    const auto route = [&](const httplib::Request& request, httplib::Response& response) {
        std::string soap_action = request.get_header_value("SOAPAction");
        std::erase(soap_action, '"');
        const HttpAnswer answer = handler({request.method, request.path, soap_action, request.body});
        response.status = answer.status;
        response.set_content(answer.body, answer.content_type);
    };
    // Made for this connection alone and gone before the function returns, so the route may hold
    // `handler` by reference.
    Protocol protocol;
    protocol.set_keep_alive_max_count(1'000'000).set_keep_alive_timeout(3600);
    protocol.Get(".*", route).Post(".*", route);
    protocol.serve(connection);
}

}  // namespace demonio::standin
