#include "desktop/window_system.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

#include "desktop/qt_system.h"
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

}  // namespace demonio
