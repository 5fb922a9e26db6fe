#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace demonio {

/// An exact number, for money, rates and quantities. No operation rounds, not even a division:
/// 1 / 3 * 3 is 1, so a half-cent is still a half-cent when `rounded` is finally asked.
class Decimal {
public:
    Decimal() = default;
    template <std::integral Whole>
    Decimal(Whole whole) : units_(static_cast<std::int64_t>(whole)) {}

    /// The number that `text` holds, with "." as its point and perhaps an exponent ("5e-03"), and with white
    /// space around it at most. Nothing when the text holds anything else, such as "1090,50" or "12 kg",
    /// so that no number is ever read as a part of itself; nothing also for a text of over 100 characters.
    [[nodiscard]] static std::optional<Decimal> parse(std::string_view text);

    /// Halves round away from zero.
    [[nodiscard]] Decimal rounded(int decimals) const;
    /// Rounded to exactly `decimals` places, with "." and no thousands separator.
    [[nodiscard]] std::string text(int decimals) const;
    /// Rounded to at most `decimals` places, without trailing zeros.
    [[nodiscard]] std::string short_text(int decimals = 10) const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    /// Throws std::overflow_error when `b` is 0.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return Decimal() - *this; }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return std::is_eq(a <=> b); }

private:
    struct Fraction;
    struct Aligned;

    Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    explicit Decimal(Fraction value);
    [[nodiscard]] Fraction fraction() const;

    // Everyday amounts are `units_` / 10^`scale_`, and cost no more than integers.
    // What does not fit that form is held in `fraction_` instead.
    std::int64_t units_ = 0;
    int scale_ = 0;
    std::shared_ptr<const Fraction> fraction_;
};

}  // namespace demonio
