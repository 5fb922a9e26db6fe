#include "desktop/frame.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>

#include "base/text.h"
#include "desktop/pictures.h"
#include "desktop/qt_system.h"
#include "desktop/qt_text.h"
#include "platform/system.h"
#include "screens/help_pages.h"

namespace demonio {
namespace {

constexpr QSize daemon_window_size(339, 133);

void prepare_box(QMessageBox& box, std::string_view title, std::string_view text, Frame::Sign sign) {
    box.setObjectName("message_box");
    box.setWindowTitle(qt(title));
    box.setIcon(sign == Frame::Sign::question ? QMessageBox::Question : QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);  // texts quote names from mails
    box.setText(qt(strt(strt(text, crlf, "\n"), "\r", "\n")));
}

QDialog* new_help_window(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName("help");
    window->setWindowTitle("Ayuda");
    window->resize(500, 400);
    auto* page = new QTextBrowser;
    page->document()->setDocumentMargin(14);
    auto* close = new QPushButton("Cerrar");
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);
    QObject::connect(window, &QDialog::finished, parent, &QWidget::activateWindow);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(page);
    layout->addWidget(close, 0, Qt::AlignRight);
    return window;
}

}  // namespace

Frame::Frame(Files& files) {
    setObjectName("frame");
    setWindowTitle("Demonio");
    setWindowIcon(picture(files, "demonioDGI.bmp"));
    add_menus();
    add_daemon_window(files);
    add_warning_strip();
    setStatusBar(new_status_bar());
    on_stop_signal(*this, [this] { request_stop(); });
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {720, 320}, screen()->availableGeometry()));
    show();
    activateWindow();
    process_events();
}

void Frame::add_menus() {
    menuBar()->addMenu("&Acciones")->addAction("Cerrar", this, &Frame::request_stop);
    QMenu* view = menuBar()->addMenu("&Ver");
    for (const char* move : {"Primero", "Anterior", "Siguiente", "Ultimo"}) {
        view->addAction(move)->setEnabled(false);
    }
    menuBar()->addMenu("A&yuda")->addAction("Contenido", this, [this] { show_help(daemon_help_topic); });
}

void Frame::add_daemon_window(Files& files) {
    auto* image = new QLabel;
    image->setPixmap(picture(files, "demonioDGI.bmp"));
    image->setScaledContents(true);
    image->setFixedSize(164, 109);

    auto* background = new QWidget;
    background->setPalette(QPalette(Qt::black, Qt::black));
    background->setAutoFillBackground(true);
    background->setMinimumSize(daemon_window_size);
    (new QHBoxLayout(background))->addWidget(image, 0, Qt::AlignCenter);

    auto* area = new QMdiArea;
    area->setBackground(palette().window().color().darker(112));
    setCentralWidget(area);
    area->installEventFilter(this);
    daemon_window_ = area->addSubWindow(background);
    daemon_window_->setObjectName("CW1375");
    daemon_window_->setWindowIcon(windowIcon());
    daemon_window_->installEventFilter(this);
    // Keys belong to the daemon, so they go straight to the frame.
    setFocusPolicy(Qt::StrongFocus);
    area->setFocusProxy(this);
    daemon_window_->setFocusProxy(this);
}

void Frame::add_warning_strip() {
    warning_strip_ = new QLabel;
    warning_strip_->setObjectName("warnings");
    warning_strip_->setTextFormat(Qt::PlainText);
    warning_strip_->setWordWrap(true);
    warning_strip_->setStyleSheet("#warnings { color: #5c3c00; background: #fff3cd; padding: 6px 8px }");
    auto* dock = new QDockWidget;
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget);
    dock->setWidget(warning_strip_);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
}

void Frame::warn(std::string_view text) {
    warnings_.append(qt(text).simplified());
    show_warnings();
    set_message(text);
}

void Frame::show_warnings() {
    constexpr qsizetype most_lines = 3;
    QStringList lines = warnings_.mid(0, most_lines);
    if (warnings_.size() > most_lines) {
        lines.append(QString("... y %1 más").arg(warnings_.size() - most_lines));
    }
    warning_strip_->setText(lines.join('\n'));
    warning_strip_->parentWidget()->setVisible(!lines.isEmpty());
}

void Frame::centre_daemon_window() {
    if (daemon_window_->isMaximized() || daemon_window_->isMinimized()) {
        return;
    }
    constexpr int title_bar_buttons = 130;
    QFont bold = font();
    bold.setBold(true);
    const int caption =
        QFontMetrics(bold).horizontalAdvance(daemon_window_->windowTitle()) + title_bar_buttons;
    const QSize size = daemon_window_->size().expandedTo(daemon_window_->sizeHint()).expandedTo({caption, 0});
    daemon_window_->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, centralWidget()->rect()));
}

void Frame::set_caption(std::string_view text) {
    daemon_window_->setWindowTitle(qt(trim_right(text)));
    centre_daemon_window();
}

void Frame::set_message(std::string_view text) {
    message_ = trim_right(text);
    for (QLabel* panel : findChildren<QLabel*>("message_panel")) {
        panel->setText(qt(message_).simplified());
    }
    // The step that the text announces may hold the thread for a while.
    if (modal_windows_.empty()) {
        process_events();
    }
}

void Frame::set_mode(std::string_view text) {
    mode_ = text;
    for (QLabel* panel : findChildren<QLabel*>("mode_panel")) {
        panel->setText(qt(mode_));
        panel->setEnabled(!mode_.empty());
    }
}

QStatusBar* Frame::new_status_bar() {
    auto* message = new QLabel(qt(message_).simplified());
    message->setObjectName("message_panel");
    message->setTextFormat(Qt::PlainText);
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message->setIndent(6);
    auto* mode = new QLabel(qt(mode_));
    mode->setObjectName("mode_panel");
    mode->setEnabled(!mode_.empty());
    mode->setAlignment(Qt::AlignCenter);
    mode->setFrameShape(QFrame::StyledPanel);
    mode->setMinimumWidth(84);
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    bar->setContentsMargins(2, 0, 10, 3);
    bar->addPermanentWidget(message, 1);
    bar->addPermanentWidget(mode);
    return bar;
}

QWidget* Frame::top_window() {
    return modal_windows_.empty() ? static_cast<QWidget*>(this) : modal_windows_.back();
}

bool Frame::run_modal(QDialog& dialog) {
    if (stop_requested()) {
        return false;
    }
    modal_windows_.push_back(&dialog);
    QTimer::singleShot(0, &dialog, &QWidget::activateWindow);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    modal_windows_.pop_back();
    top_window()->activateWindow();
    if (stop_requested()) {
        // The window beneath closes once the command that it is running has ended.
        QTimer::singleShot(0, this, &Frame::close_top_window);
    }
    return accepted;
}

void Frame::tell(std::string_view text) {
    QMessageBox box(top_window());
    prepare_box(box, "Demonio", text, Sign::exclamation);
    box.addButton("Aceptar", QMessageBox::AcceptRole);
    run_modal(box);
}

std::optional<Answer> Frame::ask(std::string_view text, Answer by_default, std::string_view title,
                                 Sign sign) {
    QMessageBox box(top_window());
    prepare_box(box, title, text, sign);
    QPushButton* yes = box.addButton("&Sí", QMessageBox::YesRole);
    QPushButton* no = box.addButton("&No", QMessageBox::NoRole);
    box.setDefaultButton(by_default == Answer::yes ? yes : no);
    run_modal(box);
    if (stop_requested()) {
        return std::nullopt;
    }
    return box.clickedButton() == yes ? Answer::yes : Answer::no;
}

void Frame::show_help(int topic) {
    auto* window = top_window()->findChild<QDialog*>("help", Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new_help_window(top_window());
    }
    const HelpPage page = help_page(topic);
    window->findChild<QTextBrowser*>()->setHtml(qt("<h2>" + page.title + "</h2>" + page.html));
    window->show();
    window->activateWindow();
}

std::optional<char> Frame::wait_for_key(std::chrono::milliseconds timeout) {
    if (timeout >= std::chrono::minutes(1)) {
        show_warnings();
        warnings_.clear();
    }
    if (timeout.count() <= 0) {
        keep_responsive();
    } else if (keys_.empty() && !stop_requested()) {
        QEventLoop loop;
        QTimer::singleShot(timeout, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        wait_ = &loop;
        loop.exec();
        wait_ = nullptr;
    }
    if (keys_.empty() || stop_requested()) {
        return std::nullopt;
    }
    const char key = keys_.front();
    keys_.pop_front();
    return key;
}

void Frame::keep_responsive() {
    constexpr int interval_ms = 20;
    if (!since_events_.hasExpired(interval_ms)) {
        return;
    }
    if (modal_windows_.empty()) {
        process_events();
    } else {
        // A screen is in the middle of a command, which no event may break into.
        top_window()->repaint();
        since_events_.start();
    }
}

void Frame::process_events() {
    QCoreApplication::processEvents();
    since_events_.start();
}

void Frame::request_stop() {
    closed_ = true;
    if (wait_ != nullptr) {
        wait_->quit();
    }
    close_top_window();
}

bool Frame::stop_requested() const {
    return closed_ || os::stop_signalled();
}

void Frame::close_top_window() {
    for (QMenu* menu : findChildren<QMenu*>()) {
        menu->close();
    }
    if (!modal_windows_.empty() && modal_windows_.back()->isVisible()) {
        modal_windows_.back()->reject();
    }
}

void Frame::closeEvent(QCloseEvent* event) {
    event->ignore();  // the window stays until the shutdown is over
    request_stop();
}

void Frame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        show_help(daemon_help_topic);
    } else if (event->key() == Qt::Key_Escape || !event->text().isEmpty()) {
        keys_.push_back(event->key() == Qt::Key_Escape ? escape_key : event->text().front().toLatin1());
        if (wait_ != nullptr) {
            wait_->quit();
        }
    }
}

bool Frame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        centre_daemon_window();
    }
    if (watched == daemon_window_ && event->type() == QEvent::Close) {
        closeEvent(static_cast<QCloseEvent*>(event));
        return true;
    }
    return false;
}

}  // namespace demonio
