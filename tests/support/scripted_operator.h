#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/operator.h"

namespace demonio {

/// An operator who does what the test has lined up, and remembers what was shown. A wait that gets no key
/// moves the clock on by its whole time.
class ScriptedOperator final : public Operator {
public:
    explicit ScriptedOperator(Clock& clock) : clock_(clock) {}

    void caption(std::string_view text) override { window_caption = text; }
    void status(std::string_view text) override;
    void notice(std::string_view text) override { notices.emplace_back(text); }
    Answer question(std::string_view text, Answer by_default) override;
    std::optional<char> wait_for_key(std::chrono::milliseconds timeout) override;
    std::string choose_workstation() override { return chosen_workstation; }
    bool stop_requested() override { return stop; }

    void type(std::string_view typed) { keys.insert(keys.end(), typed.begin(), typed.end()); }
    /// Whether any status text so far contained `part`.
    [[nodiscard]] bool saw(std::string_view part) const;

    std::deque<char> keys;
    std::deque<Answer> answers;  // once they run out, questions take their default
    std::string chosen_workstation = std::string(10, ' ');
    bool stop = false;
    /// Called when a wait begins with no key typed ahead, and after each status text.
    std::function<void(std::chrono::milliseconds)> on_wait;
    std::function<void(std::string_view)> on_status;

    std::string window_caption;
    std::string status_line;
    std::vector<std::string> statuses;  // the blank ones left out
    std::vector<std::string> notices;
    std::vector<std::string> questions;

private:
    Clock& clock_;
};

}  // namespace demonio
