#pragma once

#include <compare>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace demonio {

/// A calendar day, or the empty date, which comes before every day and has year, month and day 0.
class Date {
public:
    Date() = default;
    /// The empty date when the calendar has no such day.
    Date(int year, int month, int day);

    [[nodiscard]] bool empty() const { return days_ == none; }
    [[nodiscard]] int year() const;
    [[nodiscard]] int month() const;
    [[nodiscard]] int day() const;
    /// 1 for Monday to 7 for Sunday.
    [[nodiscard]] int weekday() const;

    /// The empty date stays empty.
    [[nodiscard]] Date operator+(int days) const;
    [[nodiscard]] Date operator-(int days) const { return *this + -days; }
    auto operator<=>(const Date&) const = default;  // NOLINT(modernize-use-nullptr): a false alarm

private:
    static constexpr int none = std::numeric_limits<int>::min();
    int days_ = none;  // since 1970-01-01
};

/// A reading of the wall clock, without a zone. It is empty when its date is.
struct DateTime {
    Date date;
    int millisecond_of_day = 0;

    /// "HH:MM:SS" on the 24-hour clock.
    [[nodiscard]] std::string time_text() const;
    auto operator<=>(const DateTime&) const = default;  // NOLINT(modernize-use-nullptr): a false alarm
};

/// "2013-03-15". The empty date gives "   0-00-00".
[[nodiscard]] std::string pdgidate(Date date);
/// "20130315", as file names carry it.
[[nodiscard]] std::string compact_date(Date date);
/// "15/03/13", as people read it.
[[nodiscard]] std::string short_date(Date date);

/// The date that an ISO text begins with; the empty date when it holds none.
[[nodiscard]] Date pgetisodate(std::string_view iso_text);
/// The date and clock time of an ISO text, fraction and zone ignored. Without a readable time it is midnight.
[[nodiscard]] DateTime pgetisotime(std::string_view iso_text);
/// The moment of a text that is wholly "YYYY-MM-DD", perhaps followed by a blank or a "T" and "HH:MM:SS" with
/// or without a fraction, which is ignored: the forms in which databases write dates. White space may stand
/// around it. Nothing for any other text, such as "15/03/2025", and for a day that the calendar lacks.
[[nodiscard]] std::optional<DateTime> read_iso_moment(std::string_view text);

}  // namespace demonio
