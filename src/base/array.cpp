/*
 * Keeps a table of values as equally long rows that callers address from 1 while the vectors count
 * from 0, hence the `- 1` at each access. `require_place` checks a position before anything is
 * touched, and failures leave through `Error`, which throws with a dump of the table. Writers then
 * pass through `checksize`, the one place that adds rows and raises `tope_`. `find` searches up to
 * `tope_` unless told otherwise, whereas `sort` goes by the number of rows.
 */
#include "base/array.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/core.h>

#include "base/text.h"

namespace demonio {
namespace {

constexpr std::string_view out_of_range = "Índice fuera de rango";
constexpr std::string_view bad_dimensions = "Dimensiones no válidas";

bool is_empty(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

Value unpadded(const Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? trim_right(*text) : value;
}

struct AsText {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool yes) const { return yes ? "sí" : "no"; }
    std::string operator()(const Decimal& number) const { return number.short_text(); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(Date date) const { return short_date(date); }
    std::string operator()(const std::shared_ptr<void>&) const { return "object"; }
};

// Visited with the held cell first and the added value second. The catch-all fits a yes/no
// exactly, so it wins over the implicit conversion to `Decimal`, and a yes/no plus a number gives
// no sum.
struct Sum {
    std::optional<Value> operator()(std::monostate, const auto& value) const { return value; }
    std::optional<Value> operator()(const Decimal& a, const Decimal& b) const { return a + b; }
    std::optional<Value> operator()(const std::string& a, const std::string& b) const { return a + b; }
    std::optional<Value> operator()(Date date, const Decimal& days) const {
        // Part days are rounded, halves away from zero: 2.5 days move the date by 3.
        return date + static_cast<int>(leading_integer(days.text(0)));
    }
    std::optional<Value> operator()(const auto&, const auto&) const { return std::nullopt; }
};

}  // namespace

void array::Init(int filas, int columnas) {
    if (filas < 0 || columnas < 0) {
        // The constructor comes through here too; `array_` already has its initial row by then, so
        // `Error` can read the dimensions.
        Error(bad_dimensions, {}, {});
    }
    array_.assign(std::max(filas, 1), Row(std::max(columnas, 1)));
    tope_ = 0;
}

Value array::get(int fila, int columna) const {
    require_place(fila, columna);
    // `require_place` lets a row beyond the end pass, since writers may create it; a reader has to
    // refuse it here.
    if (fila > rows()) {
        Error(out_of_range, fila, columna);
    }
    return array_[fila - 1][columna - 1];
}

int array::find(const Value& valor, int columna, std::optional<int> last) const {
    require_place({}, columna);
    const Value sought = unpadded(valor);
    // After `copy`, `tope` may lie beyond the rows.
    for (int fila = 1; fila <= std::min(last.value_or(tope_), rows()); ++fila) {
        if (unpadded(array_[fila - 1][columna - 1]) == sought) {
            return fila;
        }
    }
    return 0;
}

void array::set(int fila, int columna, Value valor) {
    require_place(fila, columna);
    // Runs after the column check, so that a bad column does not leave the table grown.
    checksize(fila);
    array_[fila - 1][columna - 1] = std::move(valor);
}

void array::assign(int fila, Row valores) {
    constexpr int most_values = 18;
    checksize(fila);
    // Never longer than the row, so the move below stays inside it. In a table of 20 columns,
    // columns 19 and 20 keep what they held.
    valores.resize(std::min(columns(), most_values));
    std::ranges::move(valores, array_[fila - 1].begin());
}

void array::addto(int fila, int columna, const Value& valor) {
    require_place(fila, columna);
    // A row beyond the end counts as empty instead of being created, so a sum that fails leaves
    // the table as it was.
    const Value held = fila <= rows() ? get(fila, columna) : Value();
    auto sum = std::visit(Sum(), held, valor);
    if (!sum) {
        Error("Los valores no se pueden sumar", fila, columna);
    }
    set(fila, columna, std::move(*sum));
}

void array::cprow(int orig, int dest) {
    if (orig < 1 || orig > rows()) {
        Error(out_of_range, orig, {});
    }
    // May reallocate the rows, so both are looked up by index only afterwards.
    checksize(dest);
    array_[dest - 1] = array_[orig - 1];
}

void array::checksize(int fila) {
    require_place(fila, {});
    if (fila > rows()) {
        // Rounds the missing rows up to whole steps. With 10 rows, row 11 gives (11 - 10 - 1) / 10
        // + 1 = 1 step, and row 21 gives 2.
        const std::size_t steps = (fila - rows() - 1) / step + 1;
        array_.resize(array_.size() + steps * step, Row(columns()));
    }
    tope_ = std::max(tope_, fila);
}

void array::sort(int columna, std::optional<int> filas, Order orden) {
    const int count = filas.value_or(rows());
    // Must come before `require_place`, which would refuse 0 as a row number.
    if (count == 0) {
        return;
    }
    require_place(filas, columna);
    if (count > rows()) {
        Error(out_of_range, filas, columna);
    }
    std::stable_sort(array_.begin(), array_.begin() + count, [&](const Row& first, const Row& second) {
        const Value& a = first[columna - 1];
        const Value& b = second[columna - 1];
        if (is_empty(a) || is_empty(b)) {
            return !is_empty(a);
        }
        // Descending order swaps the operands instead of negating the result: equal cells must
        // compare false both ways, or the ordering would be invalid and equal rows would lose
        // their order.
        return orden == Order::ascending ? a < b : b < a;
    });
}

void array::inscol(int columna) {
    // The column just after the last is allowed, and appends.
    if (columna != columns() + 1) {
        require_place({}, columna);
    }
    for (Row& row : array_) {
        row.emplace(row.begin() + columna - 1);
    }
}

void array::delcol(int columna) {
    require_place({}, columna);
    for (Row& row : array_) {
        row.erase(row.begin() + columna - 1);
    }
}

void array::copy(std::vector<Row> plain) {
    const auto uneven = [&](const Row& row) { return row.size() != plain.front().size(); };
    // Emptiness is tested first because `uneven` reads the front row.
    if (plain.empty() || std::ranges::any_of(plain, uneven)) {
        Error(bad_dimensions, {}, {});
    }
    array_ = std::move(plain);
}

array array::clone() const {
    array twin;
    twin.copy(array_);
    return twin;
}

std::string array::dump() const {
    constexpr int most_rows = 10;
    std::string text;
    for (int fila = 1; fila <= std::min(rows(), most_rows); ++fila) {
        text += fmt::format("{:02}: ", fila);
        for (const Value& cell : array_[fila - 1]) {
            text += std::visit(AsText(), cell) + "; ";
        }
        text += '\n';
    }
    return text;
}

void array::Error(std::string_view cause, std::optional<int> fila, std::optional<int> columna) const {
    const std::string parameters = (fila ? fmt::format(" fila = {}", *fila) : "") +
                                   (columna ? fmt::format(" columna = {}", *columna) : "");
    throw std::out_of_range(
        fmt::format("{}\n\nArray dimensions: {} x {}\nArray parameters:{}\n\nArray dump:\n{}", cause, rows(),
                    columns(), parameters, dump()));
}

void array::require_place(std::optional<int> fila, std::optional<int> columna) const {
    // An absent argument is not checked. The row has no upper limit here.
    if ((fila && *fila < 1) || (columna && (*columna < 1 || *columna > columns()))) {
        Error(out_of_range, fila, columna);
    }
}

array xarray(int rows, int columns) {
    return array(rows, columns);
}

Value xget(const array& table, int row, int column) {
    return table.get(row, column);
}

}  // namespace demonio
