#include "documents/dgi_types.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/date.h"

namespace demonio {
namespace {

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

bool is_capital(char character) {
    return character >= 'A' && character <= 'Z';
}

/// The number that `count` digits at the front of `text` make, which are then taken off; nothing when there
/// are fewer digits.
std::optional<int> take_digits(std::string_view& text, std::size_t count) {
    if (text.size() < count || !std::all_of(text.begin(), text.begin() + count, is_digit)) {
        return std::nullopt;
    }
    int number = 0;
    for (const char digit : text.substr(0, count)) {
        number = number * 10 + (digit - '0');
    }
    text.remove_prefix(count);
    return number;
}

bool take(std::string_view& text, char expected) {
    if (!text.starts_with(expected)) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

/// `take_digits` of a number that is at most `largest`.
bool take_up_to(std::string_view& text, std::size_t count, int largest) {
    const auto number = take_digits(text, count);
    return number && *number <= largest;
}

/// Takes a date off the front of `text`. The schemas' first and last days are refused with their neighbours,
/// since a time zone can move a date a day either way.
bool take_date(std::string_view& text) {
    const auto year = take_digits(text, 4);
    const auto month = year && take(text, '-') ? take_digits(text, 2) : std::nullopt;
    const auto day = month && take(text, '-') ? take_digits(text, 2) : std::nullopt;
    if (!day) {
        return false;
    }
    const Date date(*year, *month, *day);
    return !date.empty() && date >= Date(2011, 10, 2) && date <= Date(2050, 12, 30);
}

/// Nothing, "Z", or an offset of at most fourteen hours.
bool is_zone(std::string_view text) {
    if (text.empty() || text == "Z") {
        return true;
    }
    if (!take(text, '+') && !take(text, '-')) {
        return false;
    }
    const auto hours = take_digits(text, 2);
    const auto minutes = hours && take(text, ':') ? take_digits(text, 2) : std::nullopt;
    constexpr int largest_offset = 14 * 60;
    return minutes && text.empty() && *minutes < 60 && *hours * 60 + *minutes <= largest_offset;
}

}  // namespace

bool is_dgi_ruc(std::string_view text) {
    return text.size() == 12 && std::ranges::all_of(text, is_digit);
}

bool is_cfe_type(int number) {
    constexpr std::array<int, 21> kinds{101, 102, 103, 111, 112, 113, 121, 122, 123, 124, 131,
                                        132, 133, 141, 142, 143, 151, 152, 153, 181, 182};
    constexpr int contingency = 100;
    return std::ranges::binary_search(kinds, number) ||
           std::ranges::binary_search(kinds, number - contingency);
}

bool is_cfe_series(std::string_view text) {
    return (text.size() == 1 && is_capital(text[0])) ||
           (text.size() == 2 && (is_capital(text[0]) || (is_digit(text[0]) && text[0] != '0')) &&
            is_capital(text[1]));
}

bool is_cfe_number(std::int64_t number) {
    return number >= 1 && number <= 9'999'999;
}

bool is_dgi_date(std::string_view text) {
    return take_date(text) && is_zone(text);
}

bool is_dgi_moment(std::string_view text) {
    if (!take_date(text) || !take(text, 'T') || !take_up_to(text, 2, 23) || !take(text, ':') ||
        !take_up_to(text, 2, 59) || !take(text, ':') || !take_up_to(text, 2, 59)) {
        return false;
    }
    if (take(text, '.')) {
        if (!take_digits(text, 1)) {
            return false;
        }
        text.remove_prefix(std::min(text.find_first_not_of("0123456789"), text.size()));
    }
    return is_zone(text);
}

}  // namespace demonio
