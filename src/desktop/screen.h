#pragma once

#include <QDialog>
#include <exception>
#include <functional>
#include <vector>

#include "desktop/desktop.h"

class QBoxLayout;
class QLabel;
class QMenuBar;
class QToolButton;

namespace demonio {

struct ScreenLook {
    const char* form_class;  // the window's object name
    std::string_view caption;
    std::string_view program_name;
    const char* icon;
    const char* banner;
    int help_topic;
    QSize size;  // between the menu bar and the status bar; more when the content needs it
};

/// What every modal screen has: a menu bar, a banner with the title, a body with picture buttons at its side,
/// the program-name box and the status bar.
///
/// The screen sees each key before its boxes do. F1 is help, F2 shows the program name, Esc closes (through
/// `reject`), Enter moves on to the next box, and function keys without a binding do nothing.
class Screen : public QDialog {
public:
    /// Shows the screen until it closes. What one of its commands threw is thrown from here.
    void run();

protected:
    using Action = std::function<void()>;
    struct Command {
        const char* text;
        Action action;
        std::vector<QKeyCombination> keys;
    };

    Screen(Desktop desktop, const ScreenLook& look);

    /// "Acciones" gets `actions`; "Ver" gets `moves` and then `more_views`; "Ayuda" needs nothing.
    struct Moves {
        Action first, previous, next, last;
    };
    void add_menus(const std::vector<Command>& actions, const Moves& moves,
                   const std::vector<Command>& more_views = {});
    /// "Panel Id On/Off", for the table of `add_menus`.
    [[nodiscard]] Command program_name_command();
    void bind(QKeyCombination key, Action action);

    /// A button that never takes the focus, for the caller to place. Without a picture it shows its `name`.
    [[nodiscard]] QToolButton* new_button(const char* name, const char* picture_name, const char* tooltip,
                                          Action action);
    /// Such a button, under those already at the side.
    QToolButton* add_side_button(const char* name, const char* picture_name, const char* tooltip,
                                 Action action);
    /// The button "help", apart at the bottom of the side.
    QToolButton* add_help_button(const char* tooltip);

    /// An empty widget for the screen's own layout.
    [[nodiscard]] QWidget* body() const { return body_; }
    /// Shows the company's name on the banner.
    void set_title(std::string_view title);
    /// Puts `widget` at the right of the banner, which grows to `height`.
    void add_to_banner(QWidget* widget, int height);
    /// For a box whose topic is not the screen's.
    static void set_help_topic(QWidget* box, int topic);

    /// Runs `action` for an event. An exception must not cross Qt's event loop: it closes the screen, and
    /// `run` throws it. Menus, keys and buttons come through here by themselves.
    void guarded(const Action& action);

    virtual void toggle_program_name();
    /// The topic that F1 opens.
    [[nodiscard]] virtual int help_topic_in_focus() const;
    /// Sees every key first; true when it has dealt with it.
    virtual bool take_key(QKeyCombination key);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Desktop desktop_;

private:
    QWidget* new_banner(const char* picture_name);
    void add_menu(const char* title, const std::vector<Command>& commands);
    void show_help();

    int help_topic_;
    QSize content_size_;
    QMenuBar* menu_bar_;
    QLabel* title_;
    QWidget* body_;
    QBoxLayout* side_;
    int side_buttons_ = 0;
    QLabel* program_name_;
    std::vector<std::pair<QKeyCombination, Action>> bindings_;
    std::exception_ptr failure_;
};

}  // namespace demonio
