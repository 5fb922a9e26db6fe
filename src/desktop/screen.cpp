#include "desktop/screen.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

#include "base/text.h"
#include "desktop/frame.h"
#include "desktop/pictures.h"
#include "desktop/qt_text.h"

namespace demonio {
namespace {

constexpr char help_topic_property[] = "help_topic";

/// The keypad's keys count as their twins on the main keyboard.
QKeyCombination plain_key(const QKeyEvent& event) {
    const auto key = event.key() == Qt::Key_Enter ? Qt::Key_Return : static_cast<Qt::Key>(event.key());
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, key);
}

}  // namespace

Screen::Screen(Desktop desktop, const ScreenLook& look)
    : QDialog(desktop.frame.top_window()),
      desktop_(desktop),
      help_topic_(look.help_topic),
      content_size_(look.size),
      menu_bar_(new QMenuBar),
      title_(new QLabel),
      body_(new QWidget),
      side_(new QVBoxLayout),
      program_name_(new QLabel(qt(look.program_name))) {
    setObjectName(look.form_class);
    setWindowTitle(qt(look.caption));
    setWindowIcon(picture(desktop.context.files, look.icon));
    desktop.frame.setWindowIcon(windowIcon());

    side_->addStretch();
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(12, 12, 12, 4);
    middle->setSpacing(12);
    middle->addWidget(body_, 1);
    middle->addLayout(side_);
    side_->setSpacing(6);

    auto* content = new QWidget;
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins({});
    content_layout->setSpacing(0);
    content_layout->addWidget(new_banner(look.banner));
    content_layout->addLayout(middle, 1);

    QStatusBar* status_bar = desktop.frame.new_status_bar();
    program_name_->setObjectName("program_name");
    status_bar->addPermanentWidget(program_name_);
    program_name_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(menu_bar_);
    layout->addWidget(content, 1);
    layout->addWidget(status_bar);

    bind(Qt::Key_F1, [this] { desktop_.frame.show_help(help_topic_in_focus()); });
    bind(Qt::Key_Escape, [this] { reject(); });
    bind(Qt::Key_Return, [this] { focusNextChild(); });
}

QWidget* Screen::new_banner(const char* picture_name) {
    auto* banner = new QLabel;
    banner->setPixmap(picture(desktop_.context.files, picture_name));
    banner->setScaledContents(true);
    banner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner->setFixedHeight(48);
    title_->setObjectName("title");
    title_->setTextFormat(Qt::PlainText);
    // The tint keeps the title readable on any picture.
    title_->setStyleSheet(
        "#title { color: white; background: rgba(26, 54, 93, 190); border-radius: 4px; "
        "padding: 2px 6px; font-size: 12pt; font-weight: bold }");
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(title_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    title_->hide();
    return banner;
}

void Screen::run() {
    installEventFilter(this);
    for (QWidget* part : body_->findChildren<QWidget*>()) {
        if (part->window() == this) {
            part->installEventFilter(this);
        }
    }
    const int bars = menu_bar_->sizeHint().height() + findChild<QStatusBar*>()->sizeHint().height();
    setFixedSize((content_size_ + QSize(0, bars)).expandedTo(minimumSizeHint()));
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry())
             .topLeft());
    if (!failure_) {
        desktop_.frame.run_modal(*this);
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void Screen::add_menus(const std::vector<Command>& actions, const Moves& moves,
                       const std::vector<Command>& more_views) {
    std::vector<Command> views = {{"Primero", moves.first, {Qt::CTRL | Qt::Key_Home}},
                                  {"Anterior", moves.previous, {Qt::Key_F7, Qt::CTRL | Qt::Key_PageUp}},
                                  {"Siguiente", moves.next, {Qt::Key_F8, Qt::CTRL | Qt::Key_PageDown}},
                                  {"Ultimo", moves.last, {Qt::CTRL | Qt::Key_End}}};
    views.insert(views.end(), more_views.begin(), more_views.end());
    add_menu("&Acciones", actions);
    add_menu("&Ver", views);
    add_menu("A&yuda", {{"Contenido", [this] { show_help(); }}});
}

void Screen::add_menu(const char* title, const std::vector<Command>& commands) {
    QMenu* menu = menu_bar_->addMenu(title);
    for (const Command& command : commands) {
        menu->addAction(command.text, this, [this, action = command.action] { guarded(action); })
            ->setObjectName(command.text);
        for (const QKeyCombination key : command.keys) {
            bind(key, command.action);
        }
    }
}

Screen::Command Screen::program_name_command() {
    return {"Panel Id On/Off", [this] { toggle_program_name(); }, {Qt::Key_F2}};
}

void Screen::bind(QKeyCombination key, Action action) {
    std::erase_if(bindings_, [key](const auto& binding) { return binding.first == key; });
    bindings_.emplace_back(key, std::move(action));
}

QToolButton* Screen::new_button(const char* name, const char* picture_name, const char* tooltip,
                                Action action) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFocusPolicy(Qt::NoFocus);
    if (picture_name != nullptr) {
        button->setIcon(picture(desktop_.context.files, picture_name));
    } else {
        button->setText(name);
    }
    connect(button, &QToolButton::clicked, this, [this, action = std::move(action)] { guarded(action); });
    return button;
}

QToolButton* Screen::add_side_button(const char* name, const char* picture_name, const char* tooltip,
                                     Action action) {
    QToolButton* button = new_button(name, picture_name, tooltip, std::move(action));
    button->setIconSize({22, 22});
    button->setFixedSize(44, 36);
    side_->insertWidget(side_buttons_++, button);
    return button;
}

QToolButton* Screen::add_help_button(const char* tooltip) {
    QToolButton* button = add_side_button("help", "Ayuda.bmp", tooltip, [this] { show_help(); });
    side_->removeWidget(button);
    --side_buttons_;
    side_->addWidget(button);
    return button;
}

void Screen::set_title(std::string_view title) {
    title_->setText(qt(trim_right(title)));
    title_->setToolTip("Nombre de la Empresa");
    title_->setVisible(!is_blank(title));
}

void Screen::add_to_banner(QWidget* widget, int height) {
    QWidget* const banner = title_->parentWidget();
    banner->setFixedHeight(height);
    banner->layout()->addWidget(widget);
    banner->layout()->setAlignment(widget, Qt::AlignRight | Qt::AlignVCenter);
}

void Screen::set_help_topic(QWidget* box, int topic) {
    box->setProperty(help_topic_property, topic);
}

void Screen::guarded(const Action& action) {
    if (failure_ || !action) {
        return;
    }
    try {
        action();
    } catch (...) {
        failure_ = std::current_exception();
        QDialog::done(Rejected);
    }
}

void Screen::toggle_program_name() {
    program_name_->setVisible(program_name_->isHidden());
}

int Screen::help_topic_in_focus() const {
    const QVariant topic =
        focusWidget() != nullptr ? focusWidget()->property(help_topic_property) : QVariant();
    return topic.isValid() ? topic.toInt() : help_topic_;
}

void Screen::show_help() {
    desktop_.frame.show_help(help_topic_);
}

bool Screen::take_key(QKeyCombination key) {
    for (const auto& [bound, action] : bindings_) {
        if (bound == key) {
            guarded(action);
            return true;
        }
    }
    return key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12 && key.keyboardModifiers() == Qt::NoModifier;
}

bool Screen::eventFilter(QObject* watched, QEvent* event) {
    // A key that a box passes on to its parents has been seen already.
    const QObject* const receiver = focusWidget() != nullptr ? focusWidget() : this;
    if (event->type() != QEvent::KeyPress || watched != receiver) {
        return false;
    }
    bool taken = true;
    guarded([&] { taken = take_key(plain_key(*static_cast<QKeyEvent*>(event))); });
    return taken;
}

}  // namespace demonio
