#include <QSocketNotifier>
#include <QtGlobal>

#include "desktop/qt_system.h"
#include "platform/system.h"

namespace demonio {

void prepare_platform_choice() {
    const char* const usual = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", usual).toUtf8() + ";offscreen");
}

void on_stop_signal(QObject& owner, std::function<void()> stop) {
    auto* notifier = new QSocketNotifier(os::stop_handle(), QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [notifier, stop = std::move(stop)] {
        notifier->setEnabled(false);
        stop();
    });
}

}  // namespace demonio
