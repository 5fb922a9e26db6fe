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
    std::size_t carried = 0;  // of the server's bytes
};

/// Hands `carry` each piece of the server's bytes; the connection ends when it gives false.
using Carry = std::function<bool(standin::Connection& client, std::string_view bytes, const Connection&)>;

standin::TcpServer relay(int server_port, Carry carry) {
    auto connections = std::make_shared<std::atomic<int>>(0);
    return {0, [=](standin::Connection& client) {
                Connection link{++*connections, std::chrono::steady_clock::now()};
                const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
                const sockaddr_in address{AF_INET, htons(server_port), {htonl(INADDR_LOOPBACK)}};
                if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                    close(socket);
                    return;
                }
                standin::Connection server(socket, nullptr);
                std::thread requests([&] {
                    for (std::string bytes = client.read(4096); !bytes.empty(); bytes = client.read(4096)) {
                        server.write(bytes);
                    }
                    shutdown(socket, SHUT_RDWR);
                });
                for (std::string bytes = server.read(4096); !bytes.empty() && carry(client, bytes, link);
                     bytes = server.read(4096)) {
                    link.carried += bytes.size();
                }
                shutdown(client.socket(), SHUT_RDWR);
                shutdown(socket, SHUT_RDWR);
                requests.join();
                close(socket);
            }};
}

}  // namespace

standin::TcpServer slow_link(int server_port, std::size_t bytes_a_second, std::size_t stalls_after) {
    return relay(
        server_port, [=](standin::Connection& client, std::string_view bytes, const Connection& link) {
            if (link.carried < stalls_after) {
                client.write(bytes.substr(0, stalls_after - link.carried));
                std::this_thread::sleep_for(std::chrono::microseconds(1s) * bytes.size() / bytes_a_second);
            }
            return true;
        });
}

standin::TcpServer trickling_link(int server_port, std::size_t at_once) {
    return relay(server_port, [=](standin::Connection& client, std::string_view bytes,
                                  const Connection& link) {
        const std::size_t quick = link.carried < at_once ? std::min(at_once - link.carried, bytes.size()) : 0;
        if (!client.write(bytes.substr(0, quick))) {
            return false;
        }
        for (const char byte : bytes.substr(quick)) {
            std::this_thread::sleep_for(300ms);
            if (std::chrono::steady_clock::now() > link.start + 1min || !client.write({&byte, 1})) {
                return false;
            }
        }
        return true;
    });
}

standin::TcpServer breaking_link(int server_port, std::size_t cut_after) {
    return relay(server_port,
                 [=](standin::Connection& client, std::string_view bytes, const Connection& link) {
                     return link.number == 1 && client.write(bytes.substr(0, cut_after - link.carried)) &&
                            link.carried + bytes.size() < cut_after;
                 });
}

}  // namespace demonio
