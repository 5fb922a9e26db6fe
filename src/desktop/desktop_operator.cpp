#include "desktop/desktop_operator.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <iostream>

#include "desktop/frame.h"
#include "desktop/list_window.h"
#include "desktop/window_system.h"
#include "platform/system.h"

namespace demonio {

struct WindowSystem::Application {
    int argument_count = 1;
    char name[8] = "udemorv";
    char* arguments[2] = {name, nullptr};
    QApplication qt{argument_count, arguments};
    QTranslator spanish;  // for Qt's own dialogs and menus
};

WindowSystem::WindowSystem() {
    if (!os::has_display()) {
        return;
    }
    prepare_platform_choice();
    application_ = std::make_unique<Application>();
    // Qt has adopted the user's locale, whose decimal comma must not reach the database drivers.
    std::setlocale(LC_NUMERIC, "C");
    if (QApplication::platformName() == "offscreen") {
        application_.reset();
        return;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    if (application_->spanish.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&application_->spanish);
    }
}

WindowSystem::~WindowSystem() = default;

bool WindowSystem::usable() const {
    return application_ != nullptr;
}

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
