#include <QWinEventNotifier>

#include "desktop/qt_system.h"
#include "platform/system.h"

namespace demonio {

void prepare_platform_choice() {
    // Windows's own platform opens on every desktop, and `os::has_display` has found one.
}

void on_stop_signal(QObject& owner, std::function<void()> stop) {
    auto* notifier = new QWinEventNotifier(reinterpret_cast<Qt::HANDLE>(os::stop_handle()), &owner);
    QObject::connect(notifier, &QWinEventNotifier::activated, &owner, [notifier, stop = std::move(stop)] {
        notifier->setEnabled(false);
        stop();
    });
}

}  // namespace demonio
