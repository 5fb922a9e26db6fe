// The pieces from which the export files are put together. Binary numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/export_formats.h"

namespace demonio {

[[nodiscard]] std::string u8(std::uint64_t value);
[[nodiscard]] std::string u16(std::uint64_t value);
[[nodiscard]] std::string u32(std::uint64_t value);
[[nodiscard]] std::string f64(double value);
[[nodiscard]] std::string zeros(std::size_t count);
/// Type, length and body, as both Excel and Lotus frame their records.
[[nodiscard]] std::string sheet_record(std::uint16_t type, std::string_view body);

/// One byte for each character: "?" for one that the code page lacks, a blank for a control character.
[[nodiscard]] std::string to_windows_1252(std::string_view text);
[[nodiscard]] std::string to_code_page_850(std::string_view text);

struct CellNumber {
    double value;
    std::size_t decimals;
};

/// The number in a cell of a number column. Nothing when the cell must stay a text, as must one with more
/// digits than a spreadsheet keeps.
[[nodiscard]] std::optional<CellNumber> number_in(const ExportColumn& column, std::string_view cell);

/// The width at which both the title and the cells of `column` can be read.
[[nodiscard]] std::size_t shown_width(const ExportColumn& column);

}  // namespace demonio
