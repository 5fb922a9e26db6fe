#include "desktop/barra_de_progreso.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace demonio {

barra_de_progreso::barra_de_progreso(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), barra_(new QProgressBar) {
    setWindowTitle("Form1");
    barra_->setObjectName("barra");
    barra_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(barra_);
}

void barra_de_progreso::set_progress(int value) {
    barra_->setValue(std::clamp(value, 1, barra_->maximum()));
}

void barra_de_progreso::set_max(int maximum) {
    // With a maximum of 0, Qt would show an endless animation instead.
    barra_->setMaximum(std::max(maximum, 1));
}

void barra_de_progreso::showEvent(QShowEvent* event) {
    move(screen()->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

}  // namespace demonio
