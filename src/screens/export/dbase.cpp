/*
 * Builds a dBASE III table in memory. dbase_table first settles one Field for each column, because
 * the header states the record length and comes before the records. The fields keep the order of
 * the columns, so one index serves both a field and its cell. Names are made unique against the
 * fields already chosen, which is why fields are added one by one.
 */
#include <algorithm>

#include <fmt/core.h>

#include "base/decimal.h"
#include "base/encoding.h"
#include "base/text.h"
#include "screens/export/fields.h"
#include "screens/export/writers.h"

namespace demonio {
namespace {

constexpr std::size_t longest_name = 10;
constexpr std::size_t widest_number = 19;

struct Field {
    std::string name;
    bool is_number;
    std::size_t width;
    std::size_t decimals;
};

/// A letter, and then only letters, digits and "_".
std::string name_from(std::string_view title) {
    constexpr std::u32string_view accented = U"ÁÉÍÓÚÜÑ";
    constexpr std::string_view unaccented = "AEIOUUN";
    std::string name;
    for (const char32_t character : code_points(to_upper(title))) {
        // The table holds capitals only, so the title goes through to_upper first. Both strings
        // must keep the same order: "Ñ" at position 6 gives "N".
        if (const std::size_t position = accented.find(character); position != std::u32string_view::npos) {
            name += unaccented[position];
        } else if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
            name += static_cast<char>(character);
        } else if (!name.empty() && !name.ends_with('_')) {
            name += '_';
        }
    }
    // For an empty name the search gives npos, and npos + 1 is 0, so the erase stays valid. "2DO.
    // PAGO" is "2DO_PAGO" by now and leaves as "CAMPO2DO_PAGO".
    name.erase(name.find_last_not_of('_') + 1);
    return name.empty() || starts_with_digit(name) ? "CAMPO" + name : name;
}

std::string unused_name(const std::string& wanted, const std::vector<Field>& fields) {
    std::string name = left(wanted, longest_name);
    for (int number = 2; std::ranges::count(fields, name, &Field::name) > 0; ++number) {
        const std::string ending = std::to_string(number);
        // The number replaces the last characters, so the name stays within ten: a second
        // "DESCRIPCION" turns from "DESCRIPCIO" into "DESCRIPCI2".
        name = left(wanted, longest_name - ending.size()) + ending;
    }
    return name;
}

/// A number field when it can hold every cell of the column, else a text field.
Field field_for(const ExportTable& table, std::size_t index, const std::string& name) {
    const ExportColumn& column = table.columns[index];
    const Field text{name, false, column.width, 0};
    std::size_t whole_digits = 1;
    std::size_t decimals = 0;
    for (const auto& row : table.rows) {
        const std::string& cell = row[index];
        if (const auto number = number_in(column, cell)) {
            // A minus sign counts here because it takes a place in the field too: "-12.50" gives
            // 3.
            whole_digits = std::max(whole_digits, std::min(cell.find('.'), cell.size()));
            decimals = std::max(decimals, number->decimals);
        } else if (!cell.empty()) {
            return text;
        }
    }
    // The two maxima may come from different cells: "123456789012345" and "1.2345" need 15 + 1 + 4
    // = 20 places, so the column becomes text. The check below also keeps `needed` within the
    // upper bound of the clamp.
    const std::size_t needed = whole_digits + (decimals > 0 ? decimals + 1 : 0);
    if (!column.is_number || needed > widest_number) {
        return text;
    }
    return {name, true, std::clamp(column.width, needed, widest_number), decimals};
}

std::string header(const std::vector<Field>& fields, std::size_t records) {
    std::string descriptors;
    std::size_t record_bytes = 1;
    for (const Field& field : fields) {
        descriptors += fit(field.name, longest_name + 1, '\0') + (field.is_number ? 'N' : 'C') + zeros(4) +
                       u8(field.width) + u8(field.decimals) + zeros(14);
        record_bytes += field.width;
    }
    // This byte must be in place before the header length is taken: two fields give 32 + 2 * 32 +
    // 1 = 97.
    descriptors += '\r';
    const std::string version = u8(3);
    const std::string last_change = u8(80) + u8(1) + u8(1);  // 1980-01-01: the file itself carries its date
    const std::string windows_1252 = u8(3);
    return version + last_change + u32(records) + u16(32 + descriptors.size()) + u16(record_bytes) +
           zeros(17) + windows_1252 + zeros(2) + descriptors;
}

std::string field_bytes(const Field& field, const std::string& cell) {
    if (field.is_number && !cell.empty()) {
        return fmt::format("{:>{}}",
                           Decimal::parse(cell).value_or(Decimal()).text(static_cast<int>(field.decimals)),
                           field.width);
    }
    // An empty cell of a number field also ends here, so it stays blank and is not written as
    // zero.
    return to_windows_1252(fit(cell, field.width));
}

}  // namespace

std::string dbase_table(const ExportTable& table) {
    std::vector<Field> fields;
    fields.reserve(table.columns.size());
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        fields.push_back(field_for(table, index, unused_name(name_from(table.columns[index].title), fields)));
    }
    constexpr char not_deleted = ' ';
    constexpr char end_of_file = '\x1A';
    std::string file = header(fields, table.rows.size());
    for (const auto& row : table.rows) {
        file += not_deleted;
        for (std::size_t index = 0; index < fields.size(); ++index) {
            file += field_bytes(fields[index], row[index]);
        }
    }
    return file + end_of_file;
}

}  // namespace demonio
