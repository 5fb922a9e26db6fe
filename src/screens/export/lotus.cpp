/*
 * Writes a table as a Lotus 1-2-3 worksheet, a run of records with texts in code page 850. The two
 * public functions differ only in the revision number of the first record. Titles fill row 0, so
 * the data begin at row 1.
 */
#include "screens/export/fields.h"
#include "screens/export/writers.h"

namespace demonio {
namespace {

enum RecordType : std::uint16_t {
    begin_of_file = 0x00,
    end_of_file = 0x01,
    used_range = 0x06,
    column_width = 0x08,
    number_cell = 0x0E,
    text_cell = 0x0F,
};

constexpr unsigned default_format = 0xFF;
constexpr unsigned fixed_format = 0x80;  // plus the number of decimals

// The column comes before the row, the reverse of the Excel records, and a zero byte ends the
// text.
std::string text_record(std::size_t row, std::size_t column, std::string_view text) {
    // The apostrophe is no part of the text: it aligns it to the left.
    return sheet_record(text_cell,
                        u8(default_format) + u16(column) + u16(row) + '\'' + to_code_page_850(text) + '\0');
}

std::string worksheet(const ExportTable& table, unsigned revision) {
    const std::size_t columns = table.columns.size();
    std::string file = sheet_record(begin_of_file, u16(revision));
    // These bounds are inclusive: 3 columns and 10 rows of data end at column 2 and row 10. The
    // subtraction needs at least one column, which export_bytes ensures.
    file += sheet_record(used_range, zeros(4) + u16(columns - 1) + u16(table.rows.size()));
    for (std::size_t column = 0; column < columns; ++column) {
        file += sheet_record(column_width, u16(column) + u8(shown_width(table.columns[column])));
    }
    for (std::size_t column = 0; column < columns; ++column) {
        file += text_record(0, column, table.columns[column].title);
    }
    for (std::size_t row = 1; row <= table.rows.size(); ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const std::string& cell = table.rows[row - 1][column];
            if (const auto number = number_in(table.columns[column], cell)) {
                // Two decimals give 0x82. number_in accepts at most 15 digits, the first of them
                // before the point, so the sum stays within 0x8E.
                const std::string format = u8(fixed_format + number->decimals);
                file += sheet_record(number_cell, format + u16(column) + u16(row) + f64(number->value));
            } else if (!cell.empty()) {
                file += text_record(row, column, cell);
            }
        }
    }
    return file + sheet_record(end_of_file, "");
}

}  // namespace

std::string lotus1_worksheet(const ExportTable& table) {
    return worksheet(table, 0x0404);
}

std::string lotus2_worksheet(const ExportTable& table) {
    return worksheet(table, 0x0406);
}

}  // namespace demonio
