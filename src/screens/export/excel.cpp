/*
 * Writes one table as an Excel sheet in two forms: a bare BIFF4 stream, and a BIFF5 stream inside
 * a compound file. Both put fonts and looks ahead of sheet_body, whose cells refer to the looks by
 * position. The BIFF5 form also needs workbook globals that state where the sheet begins, so they
 * are built twice. Cells become text or number records, never formulas.
 */
#include <array>

#include "screens/export/fields.h"
#include "screens/export/writers.h"

namespace demonio {
namespace {

enum RecordType : std::uint16_t {
    end_of_file = 0x000A,
    font5 = 0x0031,
    workbook_window = 0x003D,
    code_page = 0x0042,
    column_info = 0x007D,
    sheet_entry = 0x0085,
    look5 = 0x00E0,
    dimensions = 0x0200,
    number_cell = 0x0203,
    text_cell = 0x0204,
    font4 = 0x0231,
    sheet_window = 0x023E,
    style = 0x0293,
    begin4 = 0x0409,
    number_format4 = 0x041E,
    look4 = 0x0443,
    begin5 = 0x0809,
};

constexpr unsigned workbook_stream = 0x05;
constexpr unsigned worksheet_stream = 0x10;
constexpr unsigned automatic_colour = 0x7FFF;
constexpr unsigned ten_points = 200;
constexpr unsigned bottom_aligned = 0x20;

/// An "XF" record, to which a cell refers by its position.
struct Look {
    unsigned font;
    unsigned number_format;
    bool is_style = false;
};

// Only the second font is bold; title_look refers to it as font 1.
constexpr std::array bold_fonts{false, true, false, false};
// A Look refers to these by position. The BIFF4 writer stores them in this order, while the BIFF5
// writer stores none, so a format added here would not reach BIFF5.
constexpr std::array number_formats{"General", "0", "0.00"};  // the first of those that BIFF5 has built in

// Excel expects fifteen styles before the first look of a cell.
enum LookIndex : unsigned { plain_look = 15, title_look, whole_look, cents_look };

std::vector<Look> looks() {
    std::vector<Look> all(plain_look, Look{0, 0, true});
    // The order must match LookIndex from plain_look on: plain, bold title, "0" and "0.00". A look
    // inserted among them would shift what the cell records refer to.
    all.insert(all.end(), {{0, 0}, {1, 0}, {0, 1}, {0, 2}});
    return all;
}

std::string protection_and_parent(const Look& look) {
    return u16(look.is_style ? 0xFFF5 : 0x0001);
}

std::string own_attributes(const Look& look) {
    return u8(look.is_style ? 0x00 : 0x0C);  // number format and font
}

// The length takes one byte, so the text may have at most 255.
std::string short_text(std::string_view text) {
    return u8(text.size()).append(text);
}

std::string text_record(std::size_t row, std::size_t column, LookIndex look, std::string_view text) {
    // The length below must count converted bytes: "Ñ" takes two bytes in UTF-8 but one here.
    const std::string bytes = to_windows_1252(text);
    return sheet_record(text_cell, u16(row) + u16(column) + u16(look) + u16(bytes.size()) + bytes);
}

std::string number_record(std::size_t row, std::size_t column, const CellNumber& number) {
    // "General" would show a RUC as 2.1E+11.
    const LookIndex look = number.decimals == 0 ? whole_look : number.decimals == 2 ? cents_look : plain_look;
    return sheet_record(number_cell, u16(row) + u16(column) + u16(look) + f64(number.value));
}

/// From the column widths to the end of the sheet, which both versions write alike.
std::string sheet_body(const ExportTable& table) {
    const std::size_t columns = table.columns.size();
    std::string body;
    for (std::size_t column = 0; column < columns; ++column) {
        // The unit is 1/256 of a character, so a shown width of 12 gives 3072. As shown_width
        // stops at 72, the product fits in 16 bits.
        const std::string size = u16(shown_width(table.columns[column]) * 256);
        body += sheet_record(column_info, u16(column) + u16(column) + size + u16(plain_look) + zeros(4));
    }
    // The upper bounds are exclusive and the title row counts: 10 rows of data and 3 columns give
    // 11 and 3.
    body += sheet_record(dimensions, u16(0) + u16(table.rows.size() + 1) + u16(0) + u16(columns) + zeros(2));
    for (std::size_t column = 0; column < columns; ++column) {
        body += text_record(0, column, title_look, table.columns[column].title);
    }
    for (std::size_t row = 1; row <= table.rows.size(); ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const std::string& cell = table.rows[row - 1][column];
            // The choice is made cell by cell, so a number column may hold both kinds of record.
            // An empty cell gets none.
            if (const auto number = number_in(table.columns[column], cell)) {
                body += number_record(row, column, *number);
            } else if (!cell.empty()) {
                body += text_record(row, column, plain_look, cell);
            }
        }
    }
    constexpr unsigned selected_with_grid_and_headings = 0x06B6;
    body += sheet_record(sheet_window, u16(selected_with_grid_and_headings) + zeros(8));
    return body + sheet_record(end_of_file, "");
}

std::string normal_style() {
    return sheet_record(style, u16(0x8000) + u8(0) + u8(0xFF));
}

std::string begin_biff5(unsigned stream) {
    constexpr unsigned build = 2412;
    constexpr unsigned year = 1993;
    return sheet_record(begin5, u16(0x0500) + u16(stream) + u16(build) + u16(year));
}

// `sheet_position` is the offset of the sheet's begin record from the start of the stream.
std::string workbook_globals(std::size_t sheet_position) {
    std::string globals = begin_biff5(workbook_stream) + sheet_record(code_page, u16(1252));
    constexpr unsigned scroll_bars_and_tabs = 0x38;
    globals += sheet_record(workbook_window, zeros(4) + u16(16000) + u16(9000) + u16(scroll_bars_and_tabs) +
                                                 zeros(4) + u16(1) + u16(600));
    for (const bool bold : bold_fonts) {
        globals += sheet_record(font5, u16(ten_points) + u16(0) + u16(automatic_colour) +
                                           u16(bold ? 700 : 400) + zeros(6) + short_text("Arial"));
    }
    constexpr unsigned no_fill = 0x20C0;
    for (const Look& look : looks()) {
        globals +=
            sheet_record(look5, u16(look.font) + u16(look.number_format) + protection_and_parent(look) +
                                    u8(bottom_aligned) + own_attributes(look) + u32(no_fill) + zeros(4));
    }
    globals +=
        normal_style() + sheet_record(sheet_entry, u32(sheet_position) + zeros(2) + short_text("Hoja1"));
    return globals + sheet_record(end_of_file, "");
}

}  // namespace

std::string excel4_worksheet(const ExportTable& table) {
    std::string file = sheet_record(begin4, u16(0) + u16(worksheet_stream) + u16(0));
    file += sheet_record(code_page, u16(1252));
    for (const bool bold : bold_fonts) {
        file += sheet_record(
            font4, u16(ten_points) + u16(bold ? 1 : 0) + u16(automatic_colour) + short_text("Arial"));
    }
    for (const char* format : number_formats) {
        file += sheet_record(number_format4, zeros(2) + short_text(format));
    }
    constexpr unsigned no_fill = 0xCE00;
    for (const Look& look : looks()) {
        file += sheet_record(look4, u8(look.font) + u8(look.number_format) + protection_and_parent(look) +
                                        u8(bottom_aligned) + own_attributes(look) + u16(no_fill) + zeros(4));
    }
    // sheet_body closes the stream with its end record, so it has to come last.
    return file + normal_style() + sheet_body(table);
}

std::string excel5_workbook(const ExportTable& table) {
    // The inner call only measures. u32 writes four bytes whatever the position is, so the second
    // result has the same size, and that size is where the sheet begins.
    const std::string globals = workbook_globals(workbook_globals(0).size());
    return compound_file("Book", globals + begin_biff5(worksheet_stream) + sheet_body(table));
}

}  // namespace demonio
