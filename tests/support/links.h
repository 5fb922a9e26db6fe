// Links to a server on this computer that carry its bytes as a poor network, or a hostile server, would.
#pragma once

#include <atomic>
#include <string>

#include "standin/tcp_server.h"

namespace demonio {

/// Carries the server's bytes at `bytes_a_second`, and none of them once it has carried `stalls_after`.
[[nodiscard]] standin::TcpServer slow_link(int server_port, std::size_t bytes_a_second,
                                           std::size_t stalls_after = std::string::npos);

/// Carries the first `at_once` bytes of each connection as they come, and then one every 0.3 s, which never
/// looks like a pause. A minute after the connection began, it hangs up.
[[nodiscard]] standin::TcpServer trickling_link(int server_port, std::size_t at_once);

/// Hangs up once it has carried `cut_after` bytes of its first connection, and at once on every later one.
[[nodiscard]] standin::TcpServer breaking_link(int server_port, std::size_t cut_after);

/// What a link has seen, for a test to wait on; it must outlive the link.
struct LinkWatch {
    std::atomic<std::size_t> carried = 0;  // of the client's bytes
    std::atomic<int> quits_kept = 0;
    std::atomic<int> ended = 0;  // connections that are over on both sides
};

/// Reads the client's bytes at 160 KB a second through a receive buffer of 32 KB, as a slow server does,
/// until it has carried `slow_for` of a connection's, and the rest as fast as it can.
[[nodiscard]] standin::TcpServer slowly_reading_link(int server_port, std::size_t slow_for, LinkWatch& watch);

/// Carries both ways as they come, but keeps the client's QUIT from the server and answers nothing: a server
/// that keeps silent after QUIT, and never ends the session itself.
[[nodiscard]] standin::TcpServer silent_after_quit_link(int server_port, LinkWatch& watch);

}  // namespace demonio
