#include "desktop/desktop_operator.h"

#include <iostream>

#include "desktop/frame.h"
#include "desktop/list_window.h"

namespace demonio {

DesktopOperator::DesktopOperator(Files& files) : frame_(std::make_unique<Frame>(files)) {}

DesktopOperator::~DesktopOperator() = default;

void DesktopOperator::caption(std::string_view text) {
    frame_->set_caption(text);
}

void DesktopOperator::status(std::string_view text) {
    frame_->set_message(text);
}

void DesktopOperator::warning(std::string_view text) {
    frame_->warn(text);
}

void DesktopOperator::notice(std::string_view text) {
    // A failed start must also reach whoever started the program from a script.
    std::cerr << text << std::endl;
    frame_->tell(text);
}

Answer DesktopOperator::question(std::string_view text, Answer by_default) {
    // The daemon's own questions are warnings; those of a screen are not.
    const auto sign = frame_->top_window() == frame_.get() ? Frame::Sign::exclamation : Frame::Sign::question;
    return frame_->ask(text, by_default, "Demonio", sign).value_or(by_default);
}

std::optional<char> DesktopOperator::wait_for_key(std::chrono::milliseconds timeout) {
    return frame_->wait_for_key(timeout);
}

std::string DesktopOperator::choose_workstation() {
    return wselpues({*context_, *frame_}, std::string(10, ' '));
}

bool DesktopOperator::stop_requested() {
    return frame_->stop_requested();
}

void DesktopOperator::keep_responsive() {
    frame_->keep_responsive();
}

}  // namespace demonio
