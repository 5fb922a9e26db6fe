// Links to a server on this computer that carry its bytes as a poor network, or a hostile server, would.
#pragma once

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

}  // namespace demonio
