#include "desktop/boxes.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QValidator>

#include "base/text.h"
#include "desktop/frame.h"
#include "desktop/qt_text.h"
#include "screens/calculator.h"

namespace demonio {
namespace {

class Capitals final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& /*cursor*/) const override {
        text = qt(to_upper(text.toStdString()));
        return Acceptable;
    }
};

class CalculatorWindow final : public QDialog {
public:
    CalculatorWindow(Frame& frame, NumberBox& box)
        : QDialog(frame.top_window()), frame_(frame), box_(box), calculator_(box.number()) {
        setObjectName("calculator");
        setWindowTitle("Calculadora");
        display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display_->setFrameShape(QFrame::StyledPanel);
        display_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        display_->setStyleSheet("background: palette(base); font-size: 15pt; padding: 4px");
        grid_->setSizeConstraint(QLayout::SetFixedSize);
        grid_->addWidget(display_, 0, 0, 1, 4);

        constexpr std::string_view keys = "789/456*123-0,=+C";
        for (int place = 0; place < std::ssize(keys); ++place) {
            const char key = keys[place];
            add_button(QChar(key), place, 1, [this, key] { press(key); })->setFixedWidth(56);
        }
        add_button("Aceptar", std::ssize(keys), 3, [this] { take(); });
        press('=');
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            take();
        } else if (event->key() == Qt::Key_Escape) {
            reject();
        } else if (!event->text().isEmpty()) {
            press(event->text() == "." ? ',' : event->text().front().toUpper().toLatin1());
        }
    }

private:
    template <typename Action>
    QPushButton* add_button(const QString& text, int place, int columns, Action action) {
        auto* button = new QPushButton(text);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setMinimumHeight(32);
        connect(button, &QPushButton::clicked, this, action);
        grid_->addWidget(button, 1 + place / 4, place % 4, 1, columns);
        return button;
    }

    void press(char key) {
        calculator_.press(key);
        display_->setText(qt(calculator_.display()));
    }

    void take() {
        press('=');
        if (const auto result = calculator_.take(box_.maxLength())) {
            box_.selectAll();
            box_.insert(QString::number(*result));  // as if typed, so that the screen hears of it
            accept();
        } else {
            frame_.tell("El resultado no cabe en el campo");
        }
    }

    Frame& frame_;
    NumberBox& box_;
    Calculator calculator_;
    QGridLayout* grid_ = new QGridLayout(this);
    QLabel* display_ = new QLabel;
};

}  // namespace

TextBox::TextBox(const char* name, int characters, Letters letters) {
    setObjectName(name);
    setMaxLength(characters);
    setFixedWidth(fontMetrics().horizontalAdvance(QString(characters, 'X')) + 22);
    if (letters == Letters::capitals) {
        setValidator(new Capitals(this));
    }
}

std::string TextBox::value() const {
    return trim_right(text().toStdString());
}

void TextBox::set_value(std::string_view value) {
    setText(qt(trim_right(value)));
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from a menu or from another window is not entering.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        selectAll();
    }
    entered_by_click_ = event->reason() == Qt::MouseFocusReason;
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (!std::exchange(entered_by_click_, false)) {
        QLineEdit::mousePressEvent(event);
    }
}

NumberBox::NumberBox(Frame& frame, const char* name, int digits) : TextBox(name, digits), frame_(frame) {
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
    set_number(0);
}

void NumberBox::contextMenuEvent(QContextMenuEvent* /*event*/) {
    if (!isReadOnly()) {
        CalculatorWindow calculator(frame_, *this);
        frame_.run_modal(calculator);
    }
}

}  // namespace demonio
