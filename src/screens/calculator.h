#pragma once

#include <optional>
#include <string>

#include "base/decimal.h"

namespace demonio {

/// The pocket calculator of the number boxes. It works from left to right, and exactly.
class Calculator {
public:
    explicit Calculator(int start) : total_(start) {}

    /// A digit, ",", one of "+-*/=", "C" to clear or "\b" to take a digit back. Any other key is ignored.
    void press(char key);
    /// With the decimal comma; "Error" from a division by zero until the next number.
    [[nodiscard]] std::string display() const;
    /// Finishes the sum. Nothing when the result, rounded, is not a number of at most `digits` digits.
    [[nodiscard]] std::optional<int> take(int digits);

private:
    void apply_operation();

    std::optional<Decimal> total_;
    char operation_ = '=';
    std::string entry_;
};

}  // namespace demonio
