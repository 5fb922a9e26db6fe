// Blank-padded, fixed-width text, as the database holds it. Widths count characters, not bytes.
// A "blank" is the space alone: tabs and line ends are content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace demonio {

inline constexpr char crlf[] = "\r\n";

[[nodiscard]] bool is_blank(std::string_view text);
[[nodiscard]] bool starts_with_digit(std::string_view text);
[[nodiscard]] bool contains(std::string_view text, std::string_view part);

[[nodiscard]] std::string trim(std::string_view text);
[[nodiscard]] std::string trim_right(std::string_view text);
/// Without the spaces, tabs and line ends around it.
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

[[nodiscard]] std::size_t width(std::string_view text);
/// The first `count` characters.
[[nodiscard]] std::string left(std::string_view text, std::size_t count);
/// Up to `count` characters from position `first`, counted from 1.
[[nodiscard]] std::string mid(std::string_view text, std::size_t first, std::size_t count);
/// Cut or filled on the right to exactly `count` characters.
[[nodiscard]] std::string fit(std::string_view text, std::size_t count, char fill = ' ');

/// Letter case of the Latin-1 letters; every other character stays.
[[nodiscard]] std::string to_lower(std::string_view text);
[[nodiscard]] std::string to_upper(std::string_view text);

/// `text` with every occurrence of `searched` replaced.
[[nodiscard]] std::string strt(std::string_view text, std::string_view searched,
                               std::string_view replacement);

/// The whole number that `text` begins with, after any white space; 0 when there is none.
/// A number too large to hold gives the largest that can be held.
[[nodiscard]] std::int64_t leading_integer(std::string_view text);
/// `text`, within white space, as a whole number of digits alone, perhaps with a sign; nothing when it is
/// anything else ("12.000", "4711abc") or too large to hold.
[[nodiscard]] std::optional<std::int64_t> whole_number(std::string_view text);

}  // namespace demonio
