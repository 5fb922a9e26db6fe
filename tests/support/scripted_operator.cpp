/*
 * Plays the operator from queues that a test fills beforehand, and keeps what it was shown. The
 * hooks let the test step in while the program runs, and waiting moves the test's clock.
 */
#include "support/scripted_operator.h"

#include <algorithm>

#include "base/text.h"

namespace demonio {
namespace {

template <typename Item>
std::optional<Item> take(std::deque<Item>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    const Item item = queue.front();
    queue.pop_front();
    return item;
}

}  // namespace

void ScriptedOperator::status(std::string_view text) {
    status_line = trim_right(text);
    if (!status_line.empty()) {
        statuses.push_back(status_line);
    }
    if (on_status) {
        on_status(text);
    }
}

Answer ScriptedOperator::question(std::string_view text, Answer by_default) {
    questions.emplace_back(text);
    return take(answers).value_or(by_default);
}

std::optional<char> ScriptedOperator::wait_for_key(std::chrono::milliseconds timeout) {
    // The hook may type keys or set `stop`, so both are looked at again afterwards. A wait of zero
    // is a mere poll and does not call it.
    if (keys.empty() && timeout.count() > 0 && on_wait) {
        on_wait(timeout);
    }
    if (keys.empty() && !stop) {
        clock_.sleep(timeout);
    }
    return take(keys);
}

bool ScriptedOperator::saw(std::string_view part) const {
    return std::ranges::any_of(statuses, [part](const std::string& text) { return contains(text, part); });
}

}  // namespace demonio
