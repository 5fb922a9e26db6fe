#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <deque>
#include <vector>

#include "platform/operator.h"

class QDialog;
class QEventLoop;
class QLabel;
class QMdiSubWindow;

namespace demonio {

class Files;

/// The application frame "Demonio": the daemon window, the status bar and the keyboard. Every modal window is
/// shown through it, so that a stop request can close them all.
class Frame final : public QMainWindow {
public:
    explicit Frame(Files& files);

    void set_caption(std::string_view text);
    void set_message(std::string_view text);
    [[nodiscard]] const std::string& message() const { return message_; }
    /// The status line moves on within a moment, so a warning also stays above it until a turn of the
    /// daemon has gone by without it.
    void warn(std::string_view text);
    /// Shows a screen's mode, such as "Insertar"; an empty text greys the mode panel.
    void set_mode(std::string_view text);
    /// Another view of the status bar, for a child window that may cover the frame's own.
    [[nodiscard]] QStatusBar* new_status_bar();

    /// The innermost modal window, or else the frame: the parent for the next one.
    [[nodiscard]] QWidget* top_window();
    /// Returns when `dialog` has closed, true when it was accepted. After a stop request nothing is shown.
    bool run_modal(QDialog& dialog);

    enum class Sign { exclamation, question };
    void tell(std::string_view text);
    /// Nothing when a stop request came in place of an answer.
    [[nodiscard]] std::optional<Answer> ask(std::string_view text, Answer by_default, std::string_view title,
                                            Sign sign);
    /// The help window does not hold up the window that opened it.
    void show_help(int topic);

    /// Sleeps in the event loop until a key is typed into the frame, the time is up or a stop is requested.
    [[nodiscard]] std::optional<char> wait_for_key(std::chrono::milliseconds timeout);
    /// Repaints and takes in keys, unless that was done a moment ago.
    void keep_responsive();

    void request_stop();
    [[nodiscard]] bool stop_requested() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add_menus();
    void add_daemon_window(Files& files);
    void add_warning_strip();
    void show_warnings();
    void centre_daemon_window();
    void process_events();
    void close_top_window();

    QMdiSubWindow* daemon_window_ = nullptr;
    QLabel* warning_strip_ = nullptr;
    QStringList warnings_;  // since the last rest began
    std::string message_;
    std::string mode_;
    std::vector<QDialog*> modal_windows_;
    std::deque<char> keys_;
    QEventLoop* wait_ = nullptr;
    QElapsedTimer since_events_;
    bool closed_ = false;
};

}  // namespace demonio
