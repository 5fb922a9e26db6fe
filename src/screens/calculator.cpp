/*
 * Keeps a total, a pending operation and the entry being typed. An operator key first carries out
 * the pending operation and then becomes the pending one, so 2+3*4= gives 20. An empty entry means
 * that the total is shown, and a total without a value is the error state.
 */
#include "screens/calculator.h"

#include "base/text.h"

namespace demonio {

void Calculator::press(char key) {
    constexpr std::size_t longest_entry = 14;
    const std::string_view pressed(&key, 1);
    if (starts_with_digit(pressed) && entry_.size() < longest_entry) {
        // A lone 0 is replaced, so 0 and 7 give 7, not 07.
        entry_ = (entry_ == "0" ? "" : entry_) + key;
    } else if (key == ',' && !contains(entry_, ".")) {
        entry_ += entry_.empty() ? "0." : ".";
    } else if (key == '\b' && !entry_.empty()) {
        // The last digit becomes 0, since an empty entry would bring the total back.
        entry_ = entry_.size() == 1 ? "0" : entry_.substr(0, entry_.size() - 1);
    } else if (key == 'C') {
        *this = Calculator(0);
    } else if (contains("+-*/=", pressed)) {
        apply_operation();
        // After an error the next number starts afresh instead of being combined with it.
        operation_ = total_ ? key : '=';
    }
}

std::string Calculator::display() const {
    if (!entry_.empty()) {
        return strt(entry_, ".", ",");
    }
    return total_ ? strt(total_->short_text(6), ".", ",") : "Error";
}

std::optional<int> Calculator::take(int digits) {
    press('=');
    // With two digits 99.2 is taken as 99, but 99.6 is refused, as it rounds to 100.
    if (!total_ || total_->rounded(0) < 0 || std::ssize(total_->text(0)) > digits) {
        return std::nullopt;
    }
    return static_cast<int>(leading_integer(total_->text(0)));
}

void Calculator::apply_operation() {
    // A second operator in a row only replaces the first: 5+-2= gives 3.
    if (entry_.empty()) {
        return;
    }
    const Decimal left_side = total_.value_or(0);
    const Decimal entered = Decimal::parse(entry_).value_or(Decimal());
    entry_.clear();
    switch (operation_) {
        case '+': total_ = left_side + entered; break;
        case '-': total_ = left_side - entered; break;
        case '*': total_ = left_side * entered; break;
        case '/': total_ = entered == 0 ? std::nullopt : std::optional(left_side / entered); break;
        default: total_ = entered;
    }
}

}  // namespace demonio
