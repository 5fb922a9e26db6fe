/*
 * Plays the operator in tests of real windows: steps wait in a queue, and a timer of 2 ms, renewed
 * at each tick, runs the front one once the window it names has the keyboard. The call that opens
 * a modal window blocks there, so the steps run inside that window's event loop. A step that opens
 * a further window is nested in the same way, and busy_ keeps its own window from being given
 * another step meanwhile.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>

#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

namespace demonio {
namespace {

// An open menu takes the keys although the window beneath it stays the active one, so the popup is
// asked for first.
QWidget* keyboard_window() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr ? popup : QApplication::activeWindow();
}

QWidget* keyboard_receiver(QWidget& window) {
    return window.focusWidget() != nullptr ? window.focusWidget() : &window;
}

}  // namespace

WindowTest::WindowTest() {
    desk.attach(screen_context);
    // Fires only when an event loop runs, which leaves the test time to line up its steps.
    QTimer::singleShot(0, &desk.frame(), [this] { run_next_step(); });
}

WindowTest::~WindowTest() {
    EXPECT_TRUE(steps_.empty()) << "The window " << steps_.front().window_name << " never came";
}

void WindowTest::in_window(const char* name, std::function<void()> step) {
    steps_.push_back({name, std::move(step)});
}

void WindowTest::in_box(const ::testing::Matcher<std::string>& text, const char* button) {
    in_window("message_box", [text, button] {
        auto& box = dynamic_cast<QMessageBox&>(window());
        EXPECT_THAT(box.text().toStdString(), text);
        for (QAbstractButton* candidate : box.buttons()) {
            // A button's text can hold a mnemonic mark, as in &Aceptar. If no button matches, the
            // box stays open until run_next_step() loses patience and reports it.
            if (candidate->text().remove('&') == button) {
                candidate->click();
            }
        }
    });
}

void WindowTest::run_next_step() {
    // A new timer each time: one whose step is waiting in a modal window does not fire again.
    QTimer::singleShot(2, &desk.frame(), [this] { run_next_step(); });
    if (patience_.hasExpired() && !desk.stop_requested()) {
        ADD_FAILURE() << "Stuck in " << desk.frame().top_window()->objectName().toStdString();
        desk.frame().request_stop();
    }
    const QWidget* active = keyboard_window();
    if (steps_.empty() || active == nullptr || !active->isVisible() || busy_.contains(active) ||
        active->objectName() != steps_.front().window_name) {
        return;
    }
    // Taken off the queue before it runs: the action may open a window whose event loop comes back
    // here, and the next step must then be at the front.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    busy_.insert(active);
    EXPECT_NO_THROW(step.action());
    busy_.erase(active);
}

QWidget& WindowTest::window() {
    // Just after a window has closed, the one beneath is yet to be activated.
    const auto ready = [] { return keyboard_window() != nullptr && keyboard_window()->isVisible(); };
    return QTest::qWaitFor(ready, 20'000) ? *keyboard_window() : throw std::logic_error("No active window");
}

void WindowTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Only the press: the window may be gone by the time of the release.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(keyboard_receiver(window()), &event);
}

void WindowTest::type(const QString& text) {
    for (const QChar letter : text) {
        // Qt's key codes for letters are those of the capitals, while the text of the event keeps
        // the case that was given.
        QKeyEvent event(QEvent::KeyPress, letter.toUpper().unicode(), Qt::NoModifier, letter);
        QApplication::sendEvent(keyboard_receiver(window()), &event);
    }
}

void WindowTest::click(QWidget& widget, QPoint at) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
}

void WindowTest::right_click(QWidget& widget) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &event);
}

std::string WindowTest::text_of(const char* name) {
    return part(name).property("text").toString().toStdString();
}

std::string WindowTest::help_title() {
    QWidget& asker = window();
    press(Qt::Key_F1);
    auto* help = asker.findChild<QDialog*>("help", Qt::FindDirectChildrenOnly);
    if (help == nullptr || !QTest::qWaitForWindowActive(help, 20'000)) {
        return "no help window";
    }
    const QString page = help->findChild<QTextBrowser*>()->toPlainText();
    // The asker must be active again before this returns, or the test's next keys could miss it.
    help->reject();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&asker, 20'000));
    return page.section('\n', 0, 0).toStdString();
}

}  // namespace demonio
