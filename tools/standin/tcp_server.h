#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <openssl/types.h>

namespace demonio::standin {

/// One client's connection. Reads wait as long as it takes; they end when either side closes it.
class Connection {
public:
    /// Borrows the socket. With a TLS context, the first read makes the handshake.
    Connection(int socket, SSL_CTX* tls);

    [[nodiscard]] int socket() const { return socket_; }
    /// At most `size` bytes; empty at the end.
    std::string read(std::size_t size);
    /// Without its line end; nothing at the end.
    std::optional<std::string> read_line();
    bool write(std::string_view bytes);
    void wait_until_closed();

private:
    bool fill();

    int socket_;
    std::unique_ptr<SSL, void (*)(SSL*)> tls_;
    std::string received_;
    std::size_t consumed_ = 0;
};

/// Serves each connection to a port of 127.0.0.1 on a thread of its own.
/// Its destructor cuts the connections that are open, so it never waits for a client.
class TcpServer {
public:
    using Handler = std::function<void(Connection&)>;

    /// Port 0 takes any free one. Throws std::runtime_error when the port or the TLS files can't be used.
    TcpServer(int port, Handler handler, const std::filesystem::path& tls_certificate = {},
              const std::filesystem::path& tls_key = {});
    ~TcpServer();

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] int connections() const { return connections_; }

private:
    void accept_clients();

    Handler handler_;
    std::shared_ptr<SSL_CTX> tls_;
    int listener_;
    int port_;
    std::atomic<int> connections_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread acceptor_;
};

}  // namespace demonio::standin
