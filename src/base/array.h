#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace demonio {

/// A table of values that grows by `step` rows when a row beyond its end is written. Rows and columns count
/// from 1. A call that cannot be carried out changes nothing and throws through `Error`.
class array {
public:
    using Row = std::vector<Value>;
    enum class Order { ascending = 0, descending = 1 };
    static constexpr int step = 10;

    explicit array(int filas = 1, int columnas = 1) { Init(filas, columnas); }
    /// Starts afresh with empty cells. A dimension of 0 counts as 1.
    void Init(int filas = 1, int columnas = 1);

    [[nodiscard]] int rows() const { return static_cast<int>(array_.size()); }
    [[nodiscard]] int columns() const { return static_cast<int>(array_.front().size()); }
    /// The highest row written.
    [[nodiscard]] int tope() const { return tope_; }

    [[nodiscard]] Value get(int fila, int columna = 1) const;
    /// The first row, up to `last` or else `tope`, whose cell equals `valor`; 0 when there is none.
    /// Texts compare exactly but for their trailing blanks.
    [[nodiscard]] int find(const Value& valor, int columna = 1, std::optional<int> last = {}) const;

    void set(int fila, int columna, Value valor);
    /// Writes a row up to its 18th column. Values without a column are dropped, and columns without a value
    /// are emptied.
    void assign(int fila, Row valores);
    /// Adds a number to a number, or a text to a text, or days to a date. An empty cell takes `valor`.
    void addto(int fila, int columna, const Value& valor);
    void cprow(int orig, int dest);
    /// Makes room for row `fila`, and raises `tope` to it.
    void checksize(int fila);

    /// Sorts the first `filas` rows, or all. Equal rows keep their order, and empty cells always come last.
    void sort(int columna = 1, std::optional<int> filas = {}, Order orden = Order::ascending);
    /// Inserts an empty column before column `columna`, or after the last one.
    void inscol(int columna);
    void delcol(int columna);

    /// Takes the cells and the dimensions of `plain`, whose rows must be equally long. `tope` stays.
    void copy(std::vector<Row> plain);
    /// The same cells, with `tope` 0.
    [[nodiscard]] array clone() const;
    /// The first ten rows, one a line.
    [[nodiscard]] std::string dump() const;

private:
    /// Throws std::out_of_range with `cause`, the dimensions, the position asked for and the dump.
    [[noreturn]] void Error(std::string_view cause, std::optional<int> fila,
                            std::optional<int> columna) const;
    /// An `Error` unless `columna` exists and `fila` exists or can be made.
    void require_place(std::optional<int> fila, std::optional<int> columna) const;

    std::vector<Row> array_ = {Row(1)};  // never without a row
    int tope_ = 0;
};

/// A new array of that size, its cells empty.
[[nodiscard]] array xarray(int rows, int columns);
/// The cell at that row and column, from 1. Outside the array it throws, as `array::get` does.
[[nodiscard]] Value xget(const array& table, int row, int column);

}  // namespace demonio
