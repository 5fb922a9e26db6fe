/*
 * Finds the format by its code, fits a copy of the table to that format's limits and hands the
 * copy to the writer. The writers rely on those limits without checking them, so a new entry in
 * `formats` must state them truly. A refusal is an empty optional, and the writer is then not
 * called.
 */
#include "screens/export_formats.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "screens/export/writers.h"

namespace demonio {
namespace {

struct Format {
    std::string_view code;
    std::string (*write)(const ExportTable&);
    std::size_t most_rows;
    std::size_t most_columns;
    std::size_t longest_text;
};

// The largest std::size_t, so no count can exceed it.
constexpr std::size_t any = std::string::npos;
constexpr std::size_t sheet_rows = 16383;  // below the row of titles

constexpr std::array formats{
    Format{"XLS", excel4_worksheet, sheet_rows, 256, 255},
    Format{"XL5", excel5_workbook, sheet_rows, 256, 255},
    Format{"WK1", lotus2_worksheet, sheet_rows, 256, 239},
    Format{"WKS", lotus1_worksheet, sheet_rows, 256, 239},
    Format{"TXT", tab_delimited_text, any, any, any},
    Format{"DBF", dbase_table, any, 255, 254},
    Format{"DAT", fixed_width_text, any, any, any},
    Format{"RTF", rich_text_table, any, 63, any},
};

/// `table` as the writers want it; nothing when `format` cannot hold it.
std::optional<ExportTable> fitted(ExportTable table, const Format& format) {
    if (table.columns.empty() || table.columns.size() > format.most_columns ||
        table.rows.size() > format.most_rows) {
        return std::nullopt;
    }
    for (auto& row : table.rows) {
        if (row.size() > table.columns.size()) {
            return std::nullopt;
        }
        // A short row gains empty cells, so the writers may index each column. A longer row is
        // refused above, as its extra cells would be lost.
        row.resize(table.columns.size());
    }
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        ExportColumn& column = table.columns[index];
        std::size_t longest = 0;
        for (auto& row : table.rows) {
            // A number loses its leading blanks too, since number_in wants a digit or a minus sign
            // first; a text keeps them.
            row[index] = column.is_number ? trim(row[index]) : trim_right(row[index]);
            longest = std::max(longest, width(row[index]));
        }
        if (std::max(longest, width(column.title)) > format.longest_text) {
            return std::nullopt;
        }
        // The check above keeps `longest` within the limit, so the clamp can only cut spare width:
        // 300 asked of a DBF column becomes 254. An empty column still gets a width of 1.
        column.width = std::clamp<std::size_t>(std::max(column.width, longest), 1, format.longest_text);
    }
    return table;
}

}  // namespace

std::optional<std::string> export_bytes(const ExportTable& table, std::string_view format_code) {
    const auto* format = std::ranges::find(formats, format_code, &Format::code);
    if (format == formats.end()) {
        return std::nullopt;
    }
    const auto ready = fitted(table, *format);
    if (!ready) {
        return std::nullopt;
    }
    return format->write(*ready);
}

}  // namespace demonio
