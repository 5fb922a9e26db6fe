#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace demonio {

inline constexpr char escape_key = '\x1B';

enum class Answer { yes = 6, no = 7 };

/// The person at the workstation. The core speaks to people through this interface alone.
class Operator {
public:
    virtual ~Operator() = default;

    /// Names the daemon's window.
    virtual void caption(std::string_view text) = 0;
    /// Replaces the status line; a blank text clears it.
    virtual void status(std::string_view text) = 0;
    /// A status text about work that could not be done, which a window also keeps in sight for a while.
    virtual void warning(std::string_view text) { status(text); }
    /// Shows `text` until it is acknowledged.
    virtual void notice(std::string_view text) = 0;
    /// A carriage return in `text` begins a new line.
    [[nodiscard]] virtual Answer question(std::string_view text, Answer by_default) = 0;
    /// The next key, typed ahead or within `timeout`; nothing when none came or a stop was requested.
    [[nodiscard]] virtual std::optional<char> wait_for_key(std::chrono::milliseconds timeout) = 0;
    /// The code of the workstation that the person picks; blank when none is picked.
    [[nodiscard]] virtual std::string choose_workstation() = 0;

    /// True once the window was closed or a stop was signalled. The row in hand is finished, no other is
    /// begun, and notices and questions no longer wait.
    [[nodiscard]] virtual bool stop_requested() = 0;
    /// Called often while the program waits for a server or a lock, so that a window can repaint.
    virtual void keep_responsive() {}
};

}  // namespace demonio
