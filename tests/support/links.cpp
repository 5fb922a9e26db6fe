/*
 * Builds TCP servers that stand between a client and a server on this computer and pass the bytes
 * through one function for each direction. The public functions only fill in a `Relay` with what
 * is special about their link; `relay` does the socket work for them. For each connection its
 * handler connects to the server, carries the answers itself and has a second thread carry the
 * requests. When either direction ends, shutdowns end the other too, and only then is the socket
 * closed.
 */
#include "support/links.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace demonio {
namespace {

using namespace std::chrono_literals;

struct Connection {
    int number;  // from 1
    std::chrono::steady_clock::time_point start;
    std::size_t carried = 0;  // of the bytes that go the one way
};

/// Hands `carry` each piece of one side's bytes with the other side, to which it writes them; that direction
/// ends when it gives false.
using Carry = std::function<bool(standin::Connection& to, std::string_view bytes, const Connection&)>;

bool as_they_come(standin::Connection& to, std::string_view bytes, const Connection& /*link*/) {
    return to.write(bytes);
}

struct Relay {
    Carry answers = as_they_come;
    Carry requests = as_they_come;
    int receive_buffer = 0;  // for the client's bytes; 0: the system's
    LinkWatch* watch = nullptr;
};

/// Each direction's `Connection` counts its own bytes.
void carry_all(standin::Connection& from, standin::Connection& to, const Carry& carry, Connection link) {
    // An empty read ends the direction, as does a `carry` that gives false.
    for (std::string bytes = from.read(4096); !bytes.empty() && carry(to, bytes, link);
         bytes = from.read(4096)) {
        // Added after the piece was carried, so a `Carry` finds in `link.carried` the bytes before
        // its own piece.
        link.carried += bytes.size();
    }
}

standin::TcpServer relay(int server_port, Relay how) {
    // Held through a pointer because the handler's captured copies are const, and so that copies
    // of the handler share one count.
    auto connections = std::make_shared<std::atomic<int>>(0);
    return {0, [=](standin::Connection& client) {
                const Connection link{++*connections, std::chrono::steady_clock::now()};
                if (how.receive_buffer > 0) {
                    // A small buffer fills soon when the relay reads slowly, so the client's sends
                    // are held up instead of vanishing into the system's buffer.
                    setsockopt(client.socket(), SOL_SOCKET, SO_RCVBUF, &how.receive_buffer,
                               sizeof how.receive_buffer);
                }
                const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
                const sockaddr_in address{AF_INET, htons(server_port), {htonl(INADDR_LOOPBACK)}};
                if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                    close(socket);
                    return;
                }
                standin::Connection server(socket, nullptr);
                std::thread requests([&] {
                    carry_all(client, server, how.requests, link);
                    // Wakes the other thread, which may be waiting for an answer from a server
                    // that would not hang up by itself.
                    shutdown(socket, SHUT_RDWR);
                });
                carry_all(server, client, how.answers, link);
                // Both shutdowns come before the join because the request thread may be blocked on
                // either socket. The close comes after it, so that the descriptor's number cannot
                // be reused while that thread still has it.
                shutdown(client.socket(), SHUT_RDWR);
                shutdown(socket, SHUT_RDWR);
                requests.join();
                close(socket);
                if (how.watch != nullptr) {
                    // Raised last, so whoever sees it knows that the request thread has ended and
                    // the server's socket is closed.
                    ++how.watch->ended;
                }
            }};
}

}  // namespace

standin::TcpServer slow_link(int server_port, std::size_t bytes_a_second, std::size_t stalls_after) {
    return relay(
        server_port,
        {.answers = [=](standin::Connection& client, std::string_view bytes, const Connection& link) {
            // With `stalls_after` 5000 and pieces of 4096 bytes, the first passes whole, the
            // second gives 904 bytes and later ones nothing. The result stays true, so the client
            // meets silence and not a hang-up.
            if (link.carried < stalls_after) {
                client.write(bytes.substr(0, stalls_after - link.carried));
                // Multiplies before it divides to keep the fraction: 4096 bytes at 8192 a second
                // give 500,000 microseconds.
                std::this_thread::sleep_for(std::chrono::microseconds(1s) * bytes.size() / bytes_a_second);
            }
            return true;
        }});
}

standin::TcpServer trickling_link(int server_port, std::size_t at_once) {
    return relay(
        server_port,
        {.answers = [=](standin::Connection& client, std::string_view bytes, const Connection& link) {
            // With `at_once` 5000 and pieces of 4096 bytes, the second piece has 904 quick bytes
            // and 3192 slow ones. The comparison comes first because the unsigned subtraction
            // would wrap once `at_once` is passed.
            const std::size_t quick =
                link.carried < at_once ? std::min(at_once - link.carried, bytes.size()) : 0;
            if (!client.write(bytes.substr(0, quick))) {
                return false;
            }
            for (const char byte : bytes.substr(quick)) {
                std::this_thread::sleep_for(300ms);
                // The minute runs from the start of the connection but is only looked at before a
                // slow byte, so a link with nothing to carry does not hang up on its own.
                if (std::chrono::steady_clock::now() > link.start + 1min || !client.write({&byte, 1})) {
                    return false;
                }
            }
            return true;
        }});
}

standin::TcpServer breaking_link(int server_port, std::size_t cut_after) {
    return relay(server_port, {.answers = [=](standin::Connection& client, std::string_view bytes,
                                              const Connection& link) {
                     // With `cut_after` 5000 and pieces of 4096 bytes, the second piece writes 904
                     // and ends the link, since 8192 is not below 5000. The subtraction cannot
                     // wrap, because the direction is over once the limit is reached. A later
                     // connection is cut when the server's first bytes arrive, and none of them
                     // are passed on.
                     return link.number == 1 && client.write(bytes.substr(0, cut_after - link.carried)) &&
                            link.carried + bytes.size() < cut_after;
                 }});
}

standin::TcpServer slowly_reading_link(int server_port, std::size_t slow_for, LinkWatch& watch) {
    return relay(
        server_port,
        {.requests =
             [slow_for, &watch](standin::Connection& server, std::string_view bytes, const Connection& link) {
                 if (link.carried < slow_for) {
                     // 4096 bytes take 25,600 microseconds. The next read waits for this sleep,
                     // which is how the slowness reaches the client.
                     std::this_thread::sleep_for(std::chrono::microseconds(1s) * bytes.size() / 160'000);
                 }
                 // Counted before the write, so a test may see the number before the server has
                 // the bytes.
                 watch.carried += bytes.size();
                 return server.write(bytes);
             },
         .receive_buffer = 32 << 10,
         .watch = &watch});
}

standin::TcpServer silent_after_quit_link(int server_port, LinkWatch& watch) {
    return relay(server_port, {.requests =
                                   [&watch](standin::Connection& server, std::string_view bytes,
                                            const Connection& /*link*/) {
                                       // Looks only at the start of a piece and keeps back the
                                       // whole piece, so it relies on the client sending QUIT by
                                       // itself. Giving true leaves the connection open.
                                       if (bytes.starts_with("QUIT")) {
                                           ++watch.quits_kept;
                                           return true;
                                       }
                                       watch.carried += bytes.size();
                                       return server.write(bytes);
                                   },
                               .watch = &watch});
}

}  // namespace demonio
