/*
 * Turns numbers, texts and records into the bytes that the export writers join. The integer
 * functions build on u8 and drop the bits that do not fit, so callers must keep values in range.
 * number_in alone decides whether a cell is a number, which keeps the formats that use it in
 * agreement.
 */
#include "screens/export/fields.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

#include "base/encoding.h"
#include "base/text.h"

namespace demonio {
namespace {

// The characters of the bytes 128 to 255.
constexpr std::u32string_view code_page_850 =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒ"
    U"áíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
    U"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀"
    U"ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";

std::string encoded(std::string_view text, std::u32string_view upper_half) {
    std::string bytes;
    for (const char32_t character : code_points(text)) {
        if (character < 0x80) {
            // Control characters become blanks, so a line break inside a cell cannot split a line
            // of fixed width.
            bytes += static_cast<char>(std::max(character, U' '));
        } else {
            const std::size_t position = upper_half.find(character);
            // The byte is 128 plus the position in the table: "ñ" stands at 36 in code page 850
            // and becomes 164.
            bytes += position == std::u32string_view::npos ? '?' : static_cast<char>(0x80 + position);
        }
    }
    return bytes;
}

}  // namespace

std::string u8(std::uint64_t value) {
    return {static_cast<char>(value)};
}

std::string u16(std::uint64_t value) {
    return u8(value) + u8(value >> 8U);
}

std::string u32(std::uint64_t value) {
    return u16(value) + u16(value >> 16U);
}

std::string f64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return u32(bits) + u32(bits >> 32U);
}

std::string zeros(std::size_t count) {
    return std::string(count, '\0');
}

// The length leaves out the four bytes of type and length, and a body may have at most 65535
// bytes.
std::string sheet_record(std::uint16_t type, std::string_view body) {
    return (u16(type) + u16(body.size())).append(body);
}

std::string to_windows_1252(std::string_view text) {
    return encoded(text, windows_1252);
}

std::string to_code_page_850(std::string_view text) {
    return encoded(text, code_page_850);
}

std::optional<CellNumber> number_in(const ExportColumn& column, std::string_view cell) {
    const std::string_view magnitude = cell.substr(cell.starts_with('-') ? 1 : 0);
    if (!column.is_number || !starts_with_digit(magnitude)) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = cell.data() + cell.size();
    const std::size_t point = magnitude.find('.');
    const bool whole = point == std::string_view::npos;
    // The point is not counted as a digit. Fixed notation stops at an exponent, so "1e5" leaves
    // characters unread and stays a text, as does a code of 16 digits.
    if (magnitude.size() - (whole ? 0 : 1) > std::numeric_limits<double>::digits10 ||
        std::from_chars(cell.data(), end, value, std::chars_format::fixed).ptr != end) {
        return std::nullopt;
    }
    // "-12.50" has the magnitude "12.50", so 5 - 2 - 1 gives 2 decimals.
    return CellNumber{value, whole ? 0 : magnitude.size() - point - 1};
}

std::size_t shown_width(const ExportColumn& column) {
    constexpr std::size_t widest = 72;  // the most that every spreadsheet accepts
    return std::min(std::max(column.width, width(column.title)) + 2, widest);
}

}  // namespace demonio
