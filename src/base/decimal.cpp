/*
 * Does exact arithmetic in two forms: 64-bit `units_` over a power of ten, or a fraction of
 * unbounded integers. Addition, multiplication and comparison try the small form first and turn to
 * fractions when it overflows or does not apply. The `Fraction` constructor brings a result back
 * to the small form whenever it fits, so `fraction_` is set only for values that need it, and is
 * then in lowest terms with a positive denominator. Rounding and comparison rely on that sign.
 */
#include "base/decimal.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include <boost/multiprecision/cpp_int.hpp>

#include "base/text.h"

namespace demonio {
namespace {

namespace mp = boost::multiprecision;
using Integer = mp::number<mp::cpp_int_backend<>, mp::et_off>;

// 10^18 is the largest power of ten that fits in 64 signed bits, and any number of 18 digits fits
// too.
constexpr int largest_scale = 18;
constexpr auto powers_of_ten = [] {
    std::array<std::int64_t, largest_scale + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers.at(i) = powers.at(i - 1) * 10;
    }
    return powers;
}();

Integer power_of_ten(int exponent) {
    return mp::pow(Integer(10), exponent);
}

// Needs a positive divisor. The remainder takes the sign of the dividend, and `step` cancels it:
// for -25 / 10 the rest is -5, -5 * -1 * 2 reaches 10, and -2 becomes -3.
template <typename Number>
Number quotient_away_from_zero(const Number& dividend, const Number& divisor) {
    const Number rest = dividend % divisor;
    const Number step = dividend < 0 ? -1 : 1;
    return rest * step * 2 >= divisor ? dividend / divisor + step : dividend / divisor;
}

std::string_view take_digits(std::string_view& text) {
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

bool take(std::string_view& text, char character) {
    const bool found = text.starts_with(character);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

}  // namespace

struct Decimal::Fraction {
    Integer numerator;
    Integer denominator;
};

/// Two everyday amounts brought to one scale.
struct Decimal::Aligned {
    std::int64_t a = 0;
    std::int64_t b = 0;
    int scale = 0;

    // Brings 1.5 and 0.25 to scale 2 as 150 and 25. Gives nothing when either is a fraction or the
    // scaling overflows, and the caller then works with fractions.
    static std::optional<Aligned> of(const Decimal& a, const Decimal& b) {
        Aligned both{.scale = std::max(a.scale_, b.scale_)};
        if (a.fraction_ || b.fraction_ ||
            __builtin_mul_overflow(a.units_, powers_of_ten.at(both.scale - a.scale_), &both.a) ||
            __builtin_mul_overflow(b.units_, powers_of_ten.at(both.scale - b.scale_), &both.b)) {
            return std::nullopt;
        }
        return both;
    }
};

Decimal::Decimal(Fraction value) {
    // Division by zero ends up here, because `operator/` multiplies the divisor's numerator into
    // the denominator.
    if (value.denominator == 0) {
        throw std::overflow_error("Division by zero");
    }
    // Carrying the denominator's sign in the divisor makes the denominator positive: 1 / -4
    // becomes -1 / 4.
    const Integer common = mp::gcd(value.numerator, value.denominator) * value.denominator.sign();
    value = {value.numerator / common, value.denominator / common};
    // Looks for the smallest scale that holds the value exactly. 1/8 divides 1000 but not 100, so
    // it becomes 125 at scale 3; 1/3 finds none and stays a fraction.
    for (int scale = 0; scale <= largest_scale; ++scale) {
        if (powers_of_ten.at(scale) % value.denominator == 0) {
            const Integer units = value.numerator * powers_of_ten.at(scale) / value.denominator;
            if (mp::abs(units) > std::numeric_limits<std::int64_t>::max()) {
                // A larger scale would only make the units larger.
                break;
            }
            units_ = static_cast<std::int64_t>(units);
            scale_ = scale;
            return;
        }
    }
    fraction_ = std::make_shared<const Fraction>(std::move(value));
}

Decimal::Fraction Decimal::fraction() const {
    return fraction_ ? *fraction_ : Fraction{units_, powers_of_ten.at(scale_)};
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    // Texts come from strangers too, and arithmetic on a number of endless length would be endless.
    constexpr std::size_t longest_text = 100;
    constexpr std::int64_t largest_exponent = 30;

    text = trim_white_space(text);
    if (text.size() > longest_text) {
        return std::nullopt;
    }
    // Takes one sign at most. In "+-5" the minus is left over, no digits follow, and the text is
    // refused.
    const int sign = !take(text, '+') && take(text, '-') ? -1 : 1;
    std::string digits(take_digits(text));
    const std::string_view decimals = take(text, '.') ? take_digits(text) : "";
    if (digits.empty() && decimals.empty()) {
        return std::nullopt;
    }
    digits += decimals;
    auto scale = static_cast<int>(decimals.size());
    if (take(text, 'e') || take(text, 'E')) {  // SQLite writes very small and very large numbers this way
        const bool negative = !take(text, '+') && take(text, '-');
        const std::string_view exponent = take_digits(text);
        if (exponent.empty()) {
            return std::nullopt;
        }
        const std::int64_t power = std::min(leading_integer(exponent), largest_exponent);
        // The exponent shifts the scale: "5e-03" gives 5 at scale 3, and "1.5e3" gives 15 at scale
        // 1 - 3 = -2, that is 15 * 10^2.
        scale += static_cast<int>(negative ? power : -power);
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    // Leading zeros must not count towards the 18 digits, and `cpp_int` would read a text that
    // starts with 0 as octal.
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() <= largest_scale && scale >= 0 && scale <= largest_scale) {
        return Decimal(sign * leading_integer(digits), scale);
    }
    const Integer units = digits.empty() ? 0 : Integer(digits) * sign;
    return Decimal(Fraction{units * power_of_ten(std::max(-scale, 0)), power_of_ten(std::max(scale, 0))});
}

Decimal Decimal::rounded(int decimals) const {
    if (fraction_) {
        const Integer unit = power_of_ten(decimals);
        // Rounds the count of units: 2/3 to 2 places is 200 / 3, rounded to 67, over 100.
        return Decimal(
            Fraction{quotient_away_from_zero(fraction_->numerator * unit, fraction_->denominator), unit});
    }
    // Also keeps the table index below from going negative. The result may have fewer places than
    // asked for, which `text` fills up.
    if (scale_ <= decimals) {
        return *this;
    }
    return {quotient_away_from_zero(units_, powers_of_ten.at(scale_ - decimals)), decimals};
}

std::string Decimal::text(int decimals) const {
    const Decimal value = rounded(decimals);
    std::string digits =
        value.fraction_
            ? (value.fraction_->numerator * power_of_ten(decimals) / value.fraction_->denominator).str()
            : std::to_string(value.units_) + std::string(decimals - value.scale_, '0');
    // The sign is read after rounding, so -0.001 to 2 places gives "0.00" without a minus.
    const bool negative = digits.starts_with('-');
    digits.erase(0, digits.find_first_not_of("-0"));
    const auto places = static_cast<std::size_t>(decimals);
    // Leaves at least one digit before the point: 0.05 to 2 places goes from "5" to "005" and then
    // "0.05".
    digits.insert(0, places + 1 - std::min(digits.size(), places + 1), '0');
    if (places > 0) {
        digits.insert(digits.size() - places, 1, '.');
    }
    return negative ? '-' + digits : digits;
}

std::string Decimal::short_text(int decimals) const {
    std::string digits = text(decimals);
    // Without a point, trimming zeros would turn "100" into "1".
    if (decimals > 0) {
        const std::size_t last = digits.find_last_not_of('0');
        digits.resize(digits[last] == '.' ? last : last + 1);
    }
    return digits;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    std::int64_t sum = 0;
    if (const auto both = Decimal::Aligned::of(a, b);
        both && !__builtin_add_overflow(both->a, both->b, &sum)) {
        return {sum, both->scale};
    }
    const auto x = a.fraction();
    const auto y = b.fraction();
    return Decimal(Decimal::Fraction{x.numerator * y.denominator + y.numerator * x.denominator,
                                     x.denominator * y.denominator});
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + b * -1;
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    std::int64_t product = 0;
    if (!a.fraction_ && !b.fraction_ && a.scale_ + b.scale_ <= largest_scale &&
        !__builtin_mul_overflow(a.units_, b.units_, &product)) {
        return {product, a.scale_ + b.scale_};
    }
    const auto x = a.fraction();
    const auto y = b.fraction();
    return Decimal(Decimal::Fraction{x.numerator * y.numerator, x.denominator * y.denominator});
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b == 100) {  // percentages, by far the commonest division
        // Multiplying by 0.01 can stay in the small form: 7.5 / 100 is 75 * 1 at scale 3.
        return a * Decimal(1, 2);
    }
    const auto x = a.fraction();
    const auto y = b.fraction();
    return Decimal(Decimal::Fraction{x.numerator * y.denominator, x.denominator * y.numerator});
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (const auto both = Decimal::Aligned::of(a, b)) {
        return both->a <=> both->b;
    }
    const auto x = a.fraction();
    const auto y = b.fraction();
    // Cross-multiplying keeps the order only because both denominators are positive.
    return (x.numerator * y.denominator).compare(y.numerator * x.denominator) <=> 0;
}

}  // namespace demonio
