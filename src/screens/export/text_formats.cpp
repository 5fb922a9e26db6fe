/*
 * Writes a table as three kinds of text: lines split by tabs, lines of fixed width, and a rich
 * text document. The first and the last begin with a row of titles. The rich text computes its
 * cell edges once and repeats them in each row, so that the columns line up.
 */
#include <algorithm>

#include <fmt/core.h>

#include "base/encoding.h"
#include "base/text.h"
#include "screens/export/fields.h"
#include "screens/export/writers.h"

namespace demonio {
namespace {

using Cells = std::vector<std::string>;

Cells titles(const ExportTable& table) {
    Cells cells(table.columns.size());
    std::ranges::transform(table.columns, cells.begin(), &ExportColumn::title);
    return cells;
}

std::string delimited_line(const Cells& cells) {
    std::string line;
    for (const std::string& cell : cells) {
        // Quotes do not keep a spreadsheet from running a formula; an apostrophe does.
        const std::string text = cell.starts_with('=') ? '\'' + cell : cell;
        // The test sees the text with its apostrophe. A cell 5" TUBO leaves as "5"" TUBO".
        const bool quoted = text.find_first_of("\t\r\n\"") != std::string::npos;
        line += (quoted ? '"' + strt(text, "\"", "\"\"") + '"' : text) + '\t';
    }
    // Each cell leaves a tab behind it, so the last one goes. This needs at least one cell, and
    // export_bytes refuses a table without columns.
    line.pop_back();
    return line + crlf;
}

std::string rtf_text(std::string_view text) {
    std::string escaped;
    for (const char16_t unit : utf8_to_utf16(text)) {
        if (unit >= 0x80) {
            escaped += fmt::format("\\u{}?", static_cast<std::int16_t>(unit));
        } else if (unit == '\\' || unit == '{' || unit == '}') {
            escaped += {'\\', static_cast<char>(unit)};
        } else {
            escaped += static_cast<char>(std::max(unit, u' '));
        }
    }
    return escaped;
}

/// The borders and right edges of a row's cells, narrowed where needed to fit the page.
std::string rtf_cell_edges(const ExportTable& table) {
    constexpr std::size_t twips_of_character = 100;
    constexpr std::size_t twips_between_margins = 14570;
    std::size_t characters = 0;
    for (const ExportColumn& column : table.columns) {
        characters += shown_width(column);
    }
    // Three columns of 72 characters would take 21600 twips and are held to 14570, the paper width
    // of 16838 less two margins of 1134.
    const std::size_t twips = std::min(characters * twips_of_character, twips_between_margins);
    std::string edges;
    std::size_t passed = 0;
    for (const ExportColumn& column : table.columns) {
        passed += shown_width(column);
        // Scaling the running sum, not each width, keeps rounding errors from adding up: those
        // three columns end at 4856, 9713 and 14570.
        edges += fmt::format(R"(\clbrdrt\brdrs\clbrdrl\brdrs\clbrdrb\brdrs\clbrdrr\brdrs\cellx{})",
                             twips * passed / characters);
    }
    return edges;
}

std::string rtf_row(const ExportTable& table, const Cells& cells, std::string_view edges, bool is_title) {
    std::string row = fmt::format(R"(\trowd\trgaph60{}{})", is_title ? "\\trhdr" : "", edges);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        // The blank after \b1 or \b0 ends the control word; without it the digits of a cell "12"
        // would join its number.
        row += fmt::format(R"(\pard\intbl\q{}{{\b{:d} {}}}\cell)", table.columns[index].is_number ? 'r' : 'l',
                           is_title, rtf_text(cells[index]));
    }
    return row + "\\row" + crlf;
}

}  // namespace

std::string tab_delimited_text(const ExportTable& table) {
    // Without the byte order mark, Windows programs guess another encoding.
    std::string file = "\uFEFF" + delimited_line(titles(table));
    for (const Cells& row : table.rows) {
        file += delimited_line(row);
    }
    return file;
}

std::string fixed_width_text(const ExportTable& table) {
    std::string file;
    for (const Cells& row : table.rows) {
        for (std::size_t index = 0; index < row.size(); ++index) {
            const std::string text = to_windows_1252(row[index]);
            // The subtraction is unsigned, so it relies on `fitted` having widened the column to
            // its longest cell. Width 8 and "12.50" give three blanks.
            const std::string padding(table.columns[index].width - text.size(), ' ');
            file += table.columns[index].is_number ? padding + text : text + padding;
        }
        file += crlf;
    }
    return file;
}

std::string rich_text_table(const ExportTable& table) {
    std::string file = R"({\rtf1\ansi\ansicpg1252\deff0\uc1{\fonttbl{\f0\fswiss Arial;}})"
                       R"(\paperw16838\paperh11906\landscape\margl1134\margr1134\fs18)";
    const std::string edges = rtf_cell_edges(table);
    file += crlf + rtf_row(table, titles(table), edges, true);
    for (const Cells& row : table.rows) {
        file += rtf_row(table, row, edges, false);
    }
    return file + R"(\pard\par})";
}

}  // namespace demonio
