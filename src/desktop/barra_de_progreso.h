#pragma once

#include <QWidget>

class QProgressBar;

namespace demonio {

/// A small centred window with a progress bar, and no button with which to close it. It repaints at once when
/// its progress changes, because the work it reports on holds the only thread.
class barra_de_progreso : public QWidget {
public:
    explicit barra_de_progreso(QWidget* parent = nullptr);

    /// Shows no less than 1 and no more than the maximum.
    void set_progress(int value);
    void set_max(int maximum);
    void set_title(const QString& title) { setWindowTitle(title); }

private:
    void showEvent(QShowEvent* event) override;

    QProgressBar* barra_;
};

}  // namespace demonio
