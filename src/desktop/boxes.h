// The boxes that screens are made of. Each selects its whole content when it is entered.
#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

namespace demonio {

class Frame;

/// Takes up to `characters` characters, and is wide enough to show them.
class TextBox : public QLineEdit {
public:
    enum class Letters { as_typed, capitals };

    TextBox(const char* name, int characters, Letters letters = Letters::as_typed);

    /// Without trailing blanks, both.
    [[nodiscard]] std::string value() const;
    void set_value(std::string_view value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool entered_by_click_ = false;
};

/// Takes up to `digits` digits. A right click offers the calculator.
class NumberBox final : public TextBox {
public:
    NumberBox(Frame& frame, const char* name, int digits);

    [[nodiscard]] int number() const { return text().toInt(); }
    void set_number(int number) { setText(QString::number(number)); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Frame& frame_;
};

}  // namespace demonio
