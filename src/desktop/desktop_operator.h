#pragma once

#include <memory>

#include "platform/context.h"

namespace demonio {

class Frame;

/// The operator at the program's windows. The frame is on the screen for as long as this object lives.
class DesktopOperator final : public Operator {
public:
    explicit DesktopOperator(Files& files);
    ~DesktopOperator() override;

    /// The screens work on `context`, which is built after its operator. Needed by `choose_workstation`.
    void attach(Context& context) { context_ = &context; }
    [[nodiscard]] Frame& frame() { return *frame_; }

    void caption(std::string_view text) override;
    void status(std::string_view text) override;
    void warning(std::string_view text) override;
    void notice(std::string_view text) override;
    Answer question(std::string_view text, Answer by_default) override;
    std::optional<char> wait_for_key(std::chrono::milliseconds timeout) override;
    std::string choose_workstation() override;
    bool stop_requested() override;
    void keep_responsive() override;

private:
    std::unique_ptr<Frame> frame_;
    Context* context_ = nullptr;
};

}  // namespace demonio
