/*
 * Converts between calendar days and a count of days since 1970-01-01, using std::chrono for the
 * calendar. Text is read by fixed positions: `digits_at` gives -1 for anything unreadable, and the
 * `Date` constructor turns that into the empty date, so the readers need no check of their own for
 * it. `read_iso_moment` refuses a text of the wrong form, while `pgetisotime` keeps whatever date
 * it finds.
 */
#include "base/date.h"

#include <algorithm>
#include <chrono>

#include <fmt/core.h>

#include "base/text.h"

namespace demonio {
namespace {

std::chrono::sys_days day_of(int days) {
    return std::chrono::sys_days(std::chrono::days(days));
}

std::chrono::year_month_day calendar(int days) {
    return day_of(days);
}

/// The number written at `at`; -1 unless all `count` characters are there and are digits.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
    if (text.size() < at + count) {
        return -1;
    }
    int number = 0;
    for (const char digit : text.substr(at, count)) {
        if (digit < '0' || digit > '9') {
            return -1;
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

/// Whether `text` holds one of `characters` at `at`.
bool has_at(std::string_view text, std::size_t at, std::string_view characters) {
    return at < text.size() && characters.find(text[at]) != std::string_view::npos;
}

}  // namespace

Date::Date(int year, int month, int day) {
    // Checked before the chrono types are built, as they do not preserve values far out of range.
    // `ok` then catches days such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return;
    }
    const auto date = std::chrono::year(year) / month / day;
    if (date.ok()) {
        days_ = static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count());
    }
}

int Date::year() const {
    return empty() ? 0 : static_cast<int>(calendar(days_).year());
}

int Date::month() const {
    return empty() ? 0 : static_cast<int>(static_cast<unsigned>(calendar(days_).month()));
}

int Date::day() const {
    return empty() ? 0 : static_cast<int>(static_cast<unsigned>(calendar(days_).day()));
}

int Date::weekday() const {
    return empty() ? 0 : static_cast<int>(std::chrono::weekday(day_of(days_)).iso_encoding());
}

Date Date::operator+(int days) const {
    Date moved = *this;
    // Adding to the marker for the empty date would turn it into an ordinary day.
    if (!empty()) {
        moved.days_ += days;
    }
    return moved;
}

std::string DateTime::time_text() const {
    const int seconds = millisecond_of_day / 1000;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string pdgidate(Date date) {
    return fmt::format("{:4}-{:02}-{:02}", date.year(), date.month(), date.day());
}

std::string compact_date(Date date) {
    // The empty date gives "00000000".
    return fmt::format("{:04}{:02}{:02}", date.year(), date.month(), date.day());
}

std::string short_date(Date date) {
    return date.empty() ? "  /  /  "
                        : fmt::format("{:02}/{:02}/{:02}", date.day(), date.month(), date.year() % 100);
}

Date pgetisodate(std::string_view iso_text) {
    // The separators are not looked at, so "2013/03/15" is read as well.
    return {digits_at(iso_text, 0, 4), digits_at(iso_text, 5, 2), digits_at(iso_text, 8, 2)};
}

std::optional<DateTime> read_iso_moment(std::string_view text) {
    text = trim_white_space(text);
    const Date date = pgetisodate(text);
    if (date.empty() || !has_at(text, 4, "-") || !has_at(text, 7, "-")) {
        return std::nullopt;
    }
    if (text.size() == 10) {
        return DateTime{date};
    }
    const int hour = digits_at(text, 11, 2);
    const int minute = digits_at(text, 14, 2);
    const int second = digits_at(text, 17, 2);
    // `substr` throws when it starts beyond the end, so a text shorter than 19 characters needs
    // the limit.
    const std::string_view fraction = text.substr(std::min<std::size_t>(text.size(), 19));
    // A point must be followed by digits alone up to the end. A zone such as "Z" therefore makes
    // the whole text unreadable here.
    const bool fraction_form =
        fraction.empty() || (fraction.size() > 1 && fraction[0] == '.' &&
                             fraction.find_first_not_of("0123456789", 1) == std::string_view::npos);
    const bool time_form =
        has_at(text, 10, " T") && has_at(text, 13, ":") && has_at(text, 16, ":") && fraction_form;
    if (!time_form || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime{date, ((hour * 60 + minute) * 60 + second) * 1000};
}

DateTime pgetisotime(std::string_view iso_text) {
    const Date date = pgetisodate(iso_text);
    const int hour = digits_at(iso_text, 11, 2);
    const int minute = digits_at(iso_text, 14, 2);
    const int second = digits_at(iso_text, 17, 2);
    // The -1 of a missing or unreadable part falls under the `< 0` tests, and the date is kept
    // with midnight.
    if (date.empty() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return {date, 0};
    }
    return {date, ((hour * 60 + minute) * 60 + second) * 1000};
}

}  // namespace demonio
