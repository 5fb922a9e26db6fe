#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demonio {

struct ExportColumn {
    std::string title;
    /// Cells such as "-12.50" are written as numbers; any other cell of the column stays a text.
    bool is_number = false;
    /// In characters. A longer cell widens the column and is never cut.
    std::size_t width = 0;
};

struct ExportTable {
    std::vector<ExportColumn> columns;
    /// One UTF-8 text for each column. Trailing blanks are padding and are not exported.
    std::vector<std::vector<std::string>> rows;
};

/// The content of a file of the format "XLS", "XL5", "WK1", "WKS", "TXT", "DBF", "DAT" or "RTF".
/// Nothing for any other code, and nothing when the format cannot hold so many rows or columns or so long a
/// text. No cell becomes a formula. TXT and RTF hold every character; the others hold those of Western
/// Europe, and show "?" for the rest.
[[nodiscard]] std::optional<std::string> export_bytes(const ExportTable& table, std::string_view format_code);

}  // namespace demonio
