/*
 * Serves a loopback port with blocking sockets, in plain TCP or TLS. The acceptor thread hands
 * each socket to a Client, whose own thread runs the handler on a Connection. The Connection
 * buffers what arrives, so read and read_line can be mixed, and fill alone takes bytes from the
 * socket. To stop, the server wakes the acceptor, whose list of clients then cuts and joins each
 * one as it is destroyed.
 */
#include "standin/tcp_server.h"

#include <array>
#include <csignal>
#include <list>
#include <system_error>
#include <utility>

#include <fmt/core.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace demonio::standin {
namespace {

void switch_on(int socket, int level, int option) {
    const int on = 1;
    setsockopt(socket, level, option, &on, sizeof on);
}

int listen_on(int port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a restarted server take its port again while old connections linger in TIME_WAIT.
    switch_on(listener, SOL_SOCKET, SO_REUSEADDR);
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
        // Saved first, because close can change errno.
        const int error = errno;
        close(listener);
        throw std::system_error(error, std::generic_category(), fmt::format("Can't listen on port {}", port));
    }
    return listener;
}

// Needed for port 0, where the system picks the number during bind.
int port_of(int listener) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

std::shared_ptr<SSL_CTX> load_tls(const std::filesystem::path& certificate,
                                  const std::filesystem::path& key) {
    // No certificate means plain TCP; a null context tells Connection so.
    if (certificate.empty()) {
        return nullptr;
    }
    std::shared_ptr<SSL_CTX> tls(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (SSL_CTX_use_certificate_chain_file(tls.get(), certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls.get(), key.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error(
            fmt::format("Can't serve TLS with {} and {}", certificate.c_str(), key.c_str()));
    }
    return tls;
}

/// A connection and the thread that serves it. The socket is closed only once that thread has ended.
class Client {
public:
    // The thread uses the other two members, so it must be declared after them. It keeps a
    // reference to the handler, which has to outlive the client.
    Client(int socket, SSL_CTX* tls, const TcpServer::Handler& handler)
        : connection_(socket, tls), thread_([this, &handler] {
              handler(connection_);
              shutdown(connection_.socket(), SHUT_RDWR);
              done_ = true;
          }) {}

    ~Client() {
        // Wakes a handler that is blocked on the socket, without which the join could wait
        // forever.
        shutdown(connection_.socket(), SHUT_RDWR);
        thread_.join();
        close(connection_.socket());
    }

    [[nodiscard]] bool done() const { return done_; }

private:
    Connection connection_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

}  // namespace

Connection::Connection(int socket, SSL_CTX* tls)
    : socket_(socket), tls_(tls != nullptr ? SSL_new(tls) : nullptr, SSL_free) {
    switch_on(socket, IPPROTO_TCP, TCP_NODELAY);
    if (tls_) {
        SSL_set_fd(tls_.get(), socket);
        // The handshake is left to the first transfer, on the client's thread, so a slow peer
        // doesn't hold up the acceptor.
        SSL_set_accept_state(tls_.get());
    }
}

std::string Connection::read(std::size_t size) {
    // Waits only when the buffer is used up, so the result can be shorter than asked.
    if (consumed_ == received_.size() && !fill()) {
        return {};
    }
    std::string bytes = received_.substr(consumed_, size);
    consumed_ += bytes.size();
    return bytes;
}

std::optional<std::string> Connection::read_line() {
    // The search starts over after each fill, which moves the unread bytes to the front.
    while (received_.find('\n', consumed_) == std::string::npos) {
        if (!fill()) {
            return std::nullopt;
        }
    }
    // The whole line is buffered by now, so this read can't fall short: "GET\r\n" takes 5 bytes
    // and gives "GET".
    std::string line = read(received_.find('\n', consumed_) + 1 - consumed_);
    line.resize(line.size() - (line.ends_with("\r\n") ? 2 : 1));
    return line;
}

bool Connection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may send only part of the bytes; the loop sends the rest.
        const ssize_t sent = tls_ ? SSL_write(tls_.get(), bytes.data(), bytes.size())
                                  : send(socket_, bytes.data(), bytes.size(), 0);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(sent);
    }
    return true;
}

void Connection::wait_until_closed() {
    while (fill()) {
    }
}

bool Connection::fill() {
    // Drops what was read and resets the offset in one step, so the two stay in agreement.
    received_.erase(0, std::exchange(consumed_, 0));
    std::array<char, 16384> buffer{};
    const ssize_t size = tls_ ? SSL_read(tls_.get(), buffer.data(), buffer.size())
                              : recv(socket_, buffer.data(), buffer.size(), 0);
    // An error gives a negative size, which must append nothing; it then ends the reading just as
    // a close does.
    received_.append(buffer.data(), std::max<ssize_t>(size, 0));
    return size > 0;
}

// The acceptor starts last because it uses the other members. The TLS files are loaded before the
// port is opened, so a failure there leaves no listener behind.
TcpServer::TcpServer(int port, Handler handler, const std::filesystem::path& tls_certificate,
                     const std::filesystem::path& tls_key)
    : handler_(std::move(handler)),
      tls_(load_tls(tls_certificate, tls_key)),
      listener_(listen_on(port)),
      port_(port_of(listener_)),
      acceptor_([this] { accept_clients(); }) {}

TcpServer::~TcpServer() {
    // Set before the shutdown, so that the acceptor finds it when accept4 returns. The listener is
    // closed only after the join, when nobody uses it.
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    close(listener_);
}

void TcpServer::accept_clients() {
    // Signals are for the program's own thread, and a client that hangs up must not raise SIGPIPE.
    // The clients' threads inherit this mask.
    sigset_t signals;
    sigfillset(&signals);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // A list, because a client's thread points to its Client, which therefore must stay in place.
    std::list<Client> clients;
    while (!stopping_) {
        const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Finished clients are joined and closed here, so they remain until the next accept
        // returns.
        clients.remove_if([](const Client& client) { return client.done(); });
        if (socket >= 0) {
            ++connections_;
            clients.emplace_back(socket, tls_.get(), handler_);
        }
    }
}

}  // namespace demonio::standin
