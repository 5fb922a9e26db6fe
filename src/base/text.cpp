/*
 * Cuts, pads, recases, searches and parses UTF-8 text without decoding it. Character counts rest
 * on one test, whether a byte starts a character; `mid` drops the front and hands the rest to
 * `left`, and `fit` pads what `left` returns. The two integer readers share `from_chars` but
 * differ in strictness: one takes a leading number, the other demands that the whole text be one.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace demonio {
namespace {

bool starts_character(char byte) {
    return (byte & 0xC0) != 0x80;
}

/// The number of bytes in the first `count` characters.
std::size_t bytes_of(std::string_view text, std::size_t count) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // For "Ñandú" and a count of 1, byte 0 uses up the count, byte 1 is a continuation and
        // byte 2 starts the next character, so the cut falls at 2 and "Ñ" stays whole.
        if (starts_character(text[at]) && count-- == 0) {
            return at;
        }
    }
    return text.size();
}

/// In ASCII, and in the second byte of "À" to "þ", the two cases of a letter differ in one bit.
std::string with_case(std::string_view text, bool lower) {
    constexpr unsigned case_bit = 0x20;
    std::string result(text);
    for (std::size_t at = 0; at < result.size(); ++at) {
        const unsigned capital = static_cast<unsigned char>(result[at]) & ~case_bit;
        // The second byte of "ú" is 0xBA, which without the case bit is 0x9A and in range. "ß" and
        // "ÿ" both give 0x9F and stay, since they are no pair.
        const bool accented = at > 0 && result[at - 1] == '\xC3' && capital >= 0x80 && capital <= 0x9E &&
                              capital != 0x97;  // "×" and "÷" stand among the letters
        if ((capital >= 'A' && capital <= 'Z') || accented) {
            result[at] = static_cast<char>(lower ? capital | case_bit : capital);
        }
    }
    return result;
}

}  // namespace

bool is_blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool starts_with_digit(std::string_view text) {
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string trim(std::string_view text) {
    return trim_right(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

std::string trim_right(std::string_view text) {
    // When nothing but blanks is found, npos + 1 wraps to 0 and the result is empty.
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string_view trim_white_space(std::string_view text) {
    constexpr std::string_view white_space = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(white_space), text.size()));
    return text.substr(0, text.find_last_not_of(white_space) + 1);
}

std::size_t width(std::string_view text) {
    return std::count_if(text.begin(), text.end(), starts_character);
}

std::string left(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, bytes_of(text, count)));
}

std::string mid(std::string_view text, std::size_t first, std::size_t count) {
    // `first` must be at least 1: 0 wraps to a huge count, which skips the whole text.
    return left(text.substr(bytes_of(text, first - 1)), count);
}

std::string fit(std::string_view text, std::size_t count, char fill) {
    std::string result = left(text, count);
    result.append(count - width(result), fill);
    return result;
}

std::string to_lower(std::string_view text) {
    return with_case(text, true);
}

std::string to_upper(std::string_view text) {
    return with_case(text, false);
}

std::string strt(std::string_view text, std::string_view searched, std::string_view replacement) {
    std::string result;
    result.reserve(text.size());
    // An empty `searched` would be found at 0 forever, so it skips the loop and the text is
    // returned as it is.
    for (std::size_t at = 0; !searched.empty() && (at = text.find(searched)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(replacement);
        text.remove_prefix(at + searched.size());
    }
    return result.append(text);
}

std::int64_t leading_integer(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int64_t number = 0;
    // Without digits `from_chars` leaves `number` at 0, so overflow is the one failure that needs
    // handling.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec ==
        std::errc::result_out_of_range) {
        constexpr auto largest = std::numeric_limits<std::int64_t>::max();
        // The negative limit is `-largest`, not the type's minimum, so the result can be negated
        // without overflow.
        return text.starts_with('-') ? -largest : largest;
    }
    return number;
}

std::optional<std::int64_t> whole_number(std::string_view text) {
    text = trim_white_space(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int64_t number = 0;
    const char* const end = text.data() + text.size();
    // Stopping before the end means that something other than digits follows, as the "." in
    // "12.000".
    if (const auto read = std::from_chars(text.data(), end, number);
        read.ec == std::errc() && read.ptr == end) {
        return number;
    }
    return std::nullopt;
}

}  // namespace demonio
