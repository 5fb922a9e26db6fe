#pragma once

#include "platform/operator.h"
#include "platform/system.h"

namespace demonio {

/// The operator without a display: each text is one line on standard output, and keys come from standard
/// input. Once that has ended, waits run their time, notices do not wait, and questions take their default.
class TerminalOperator final : public Operator {
public:
    void caption(std::string_view text) override { status(text); }
    void status(std::string_view text) override;
    void notice(std::string_view text) override;
    Answer question(std::string_view text, Answer by_default) override;
    std::optional<char> wait_for_key(std::chrono::milliseconds timeout) override;
    std::string choose_workstation() override;
    bool stop_requested() override { return os::stop_signalled(); }

private:
    /// Waits without a time limit; nothing once the input has ended or a stop was requested.
    std::optional<char> next_key();

    os::Keyboard keyboard_;
};

}  // namespace demonio
