#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <deque>
#include <set>

#include "desktop/desktop.h"
#include "desktop/desktop_operator.h"
#include "desktop/frame.h"
#include "support/workplace.h"

namespace demonio {

/// A workplace with the program's real windows, off screen. A test lines up what the operator does in each
/// window that is going to open, and then makes the call that opens the first.
class WindowTest : public ::testing::Test, public Workplace {
protected:
    WindowTest();
    ~WindowTest() override;

    /// The next step of the script: it runs once the window or menu of that name has the keyboard. A step
    /// that opens another window goes on when the steps after it have closed that one.
    void in_window(const char* name, std::function<void()> step);
    /// The next step: a message box must show `text`, and its button `button` is pressed.
    void in_box(const ::testing::Matcher<std::string>& text, const char* button = "Aceptar");

    /// The window or menu that has the keyboard, and a part of it.
    static QWidget& window();
    template <typename Part = QWidget>
    static Part& part(const char* name) {
        Part* found = window().findChild<Part*>(name);
        return found != nullptr ? *found : throw std::logic_error(std::string("No part named ") + name);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void type(const QString& text);
    static void click(QWidget& widget, QPoint at = {});
    static void right_click(QWidget& widget);
    /// The text property of a label or a box.
    static std::string text_of(const char* name);
    /// Presses F1, closes the help window again and gives the first line that it showed.
    static std::string help_title();

    DesktopOperator desk{files};
    Context screen_context{settings, host, clock, desk, store, files, web, mail};
    Desktop desktop{screen_context, desk.frame()};

private:
    struct Step {
        const char* window_name;
        std::function<void()> action;
    };

    void run_next_step();

    std::deque<Step> steps_;
    std::set<const QWidget*> busy_;
    QDeadlineTimer patience_{std::chrono::seconds(40)};
};

}  // namespace demonio
