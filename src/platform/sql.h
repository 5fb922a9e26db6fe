// Statements, their parameters and their rows.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace demonio {

/// One statement, written once for every database as a literal with the suffix `_sql`. Only a literal can be
/// one, so values travel as "?" parameters and never as text. Three marks stand for what differs by dialect:
///
///     SELECT {top 1} ...      at most so many rows
///     FROM DOCUME {nolock}    a plain read, which waits for nobody
///     FROM DOCUME {updlock}   a read before an update, whose lock holds until the next commit
class Sql {
public:
    [[nodiscard]] constexpr std::string_view text() const { return text_; }

private:
    constexpr explicit Sql(std::string_view text) : text_(text) {}
    friend consteval Sql operator""_sql(const char* text, std::size_t size);

    std::string_view text_;
};

consteval Sql operator""_sql(const char* text, std::size_t size) {
    return Sql({text, size});
}

/// A parameter. Enums travel as their numbers.
struct SqlValue {
    template <typename Number>
    requires std::integral<Number> || std::is_enum_v<Number> SqlValue(Number number)
        : value(static_cast<std::int64_t>(number)) {}
    SqlValue(Decimal number) : value(std::move(number)) {}
    SqlValue(std::string text) : value(std::move(text)) {}
    SqlValue(std::string_view text) : value(std::string(text)) {}
    SqlValue(const char* text) : value(std::string(text)) {}
    SqlValue(Date date) : value(date) {}
    SqlValue(DateTime moment) : value(moment) {}

    std::variant<std::int64_t, Decimal, std::string, Date, DateTime> value;
};

/// One fetched row, read by column name in any letter case; a name that the statement lacks is a logic_error.
/// NULL reads as blank, 0 or the empty date, and fixed-width text comes padded to its width.
///
/// A number or a date is read only from a text that is wholly one, in the form that the drivers write
/// (Decimal::parse, read_iso_moment). Any other text, such as a data source gives with its regional settings
/// ("1090,50", "15/03/2025"), throws FatalError with the value, its table and its column.
class Row {
public:
    /// What the rows of one statement share.
    struct Columns {
        std::vector<std::string> names;
        std::string statement;  // which tells the table of each column
    };

    Row(std::shared_ptr<const Columns> columns, std::vector<std::string> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    [[nodiscard]] const std::string& text(std::string_view column) const;
    [[nodiscard]] int integer(std::string_view column) const;
    [[nodiscard]] std::int64_t big_integer(std::string_view column) const;
    [[nodiscard]] Decimal decimal(std::string_view column) const;
    [[nodiscard]] Date date(std::string_view column) const { return date_time(column).date; }
    [[nodiscard]] DateTime date_time(std::string_view column) const;
    /// Every column as text, in the order of the statement.
    [[nodiscard]] const std::vector<std::string>& values() const { return values_; }

private:
    [[noreturn]] void refuse(std::string_view column, std::string_view expected) const;

    std::shared_ptr<const Columns> columns_;
    std::vector<std::string> values_;
};

/// SQL Server's earliest day, which stands for the empty date in every table.
[[nodiscard]] inline Date stored_empty_date() {
    return {1753, 1, 1};
}

}  // namespace demonio
