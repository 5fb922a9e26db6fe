/*
 * Carries one SQL text through its life in ODBC. The constructor renders the text for the dialect
 * and prepares it; each `execute` then binds the parameters, runs the statement, and either hands
 * rows to the handler or judges the count of changed rows. The return codes of these steps go
 * through `Handle::check`, which turns a failure into a thrown Failure. A Binding owns the memory
 * that the driver reads, so it has to outlive the execution. The columns are described at the
 * first execution and kept for later ones.
 */
#include "platform/odbc_statement.h"

#include <algorithm>
#include <array>

#include "base/encoding.h"
#include "base/text.h"

namespace demonio::odbc {
namespace {

using Database = Dialect::Database;

// UTF-16 buffers are handed to the driver by a plain cast to SQLWCHAR, so a driver manager with
// four-byte wide characters must stop the build here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));

template <std::size_t Size>
std::string text_of(const std::array<SQLCHAR, Size>& buffer) {
    // Without a zero in the buffer, `find` gives its end and the whole array is taken, so the read
    // never runs past it.
    return as_utf8({buffer.begin(), std::find(buffer.begin(), buffer.end(), 0)});
}

/// The servers convert between wide characters and their own code page. SQLite has none: it holds UTF-8.
bool uses_wide_text(Dialect dialect) {
    return dialect.database() != Database::sqlite;
}

}  // namespace

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    // A constructor that throws gets no destructor call, so a handle that was not allocated is not
    // freed. There is no handle to ask for a diagnostic either, hence the fixed message.
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) {
        throw Failure({.message = "No se pudo iniciar ODBC."});
    }
}

SQLRETURN Handle::check(SQLRETURN result) const {
    // SQL_SUCCEEDED also covers "success with info", which is how SQLGetData reports a piece that
    // was cut to the buffer; `fetched` depends on that passing as a success.
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) {
        return result;
    }
    std::array<SQLCHAR, 6> state{};
    std::array<SQLCHAR, 2048> message{};
    SQLINTEGER native_error = 0;
    SQLSMALLINT length = 0;
    // Reads the first diagnostic record alone. The buffers start zeroed and the result is not
    // checked, so when there is no record the texts are simply empty.
    SQLGetDiagRec(type_, handle_, 1, state.data(), &native_error, message.data(), message.size() - 1,
                  &length);
    throw Failure({text_of(state), static_cast<int>(native_error), text_of(message)});
}

/// One parameter in the driver's terms, with the memory that it reads during the execution.
struct Statement::Binding {
    SQLSMALLINT c_type = 0;
    SQLSMALLINT sql_type = 0;
    SQLULEN size = 0;
    SQLSMALLINT decimals = 0;
    // Points into this same object (`number`, `moment`, `narrow` or `wide`), so a Binding must
    // stay where it is between `set` and the end of the execution.
    SQLPOINTER data = nullptr;
    SQLLEN bytes = 0;

    std::int64_t number = 0;
    SQL_TIMESTAMP_STRUCT moment{};
    std::string narrow;
    std::u16string wide;

    void set(std::int64_t value, Dialect /*dialect*/) {
        number = value;
        c_type = SQL_C_SBIGINT;
        // A value that survives the cast to 32 bits is declared INTEGER. 3000000000 would come
        // back as -1294967296, which differs, so it is declared BIGINT.
        sql_type = number == static_cast<std::int32_t>(number) ? SQL_INTEGER : SQL_BIGINT;
        data = &number;
    }

    void set(const Decimal& value, Dialect /*dialect*/) {
        decimals = 8;
        set_narrow(value.short_text(decimals), SQL_NUMERIC);
        // Has to follow `set_narrow`, which sets the size to the length of the text.
        size = 28;
    }

    // Declared as narrow text whatever is sent, or SQL Server would convert the column and pass its index by.
    void set(const std::string& value, Dialect dialect) {
        constexpr SQLULEN longest_varchar = 8000;
        if (!uses_wide_text(dialect)) {
            set_narrow(value, SQL_VARCHAR);
            return;
        }
        // FreeTDS fails the whole statement over one character that SQL Server's code page lacks.
        wide = utf8_to_utf16(dialect.database() == Database::sql_server ? within_windows_1252(value) : value);
        c_type = SQL_C_WCHAR;
        sql_type = wide.size() > longest_varchar ? SQL_LONGVARCHAR : SQL_VARCHAR;
        // Texts of 5 and of 500 units are both declared with size 8000; a text of 9000 becomes a
        // long one of size 9000. The real length travels in `bytes`, two for each UTF-16 unit.
        size = std::max<SQLULEN>(wide.size(), longest_varchar);
        data = wide.data();
        bytes = static_cast<SQLLEN>(wide.size() * sizeof(char16_t));
    }

    void set(Date value, Dialect dialect) {
        set(DateTime{value}, dialect);
        if (dialect.database() == Database::sqlite) {
            set_narrow(left(narrow, 10), SQL_VARCHAR);
        }
    }

    void set(DateTime value, Dialect dialect) {
        // An empty date is stored as an agreed date instead of NULL; `Row::date_time` turns that
        // date back into an empty one.
        if (value.date.empty()) {
            value = {stored_empty_date()};
        }
        if (dialect.database() == Database::sqlite) {
            set_narrow(pdgidate(value.date) + ' ' + value.time_text(), SQL_VARCHAR);
            return;
        }
        // For 45296000 milliseconds this gives 45296 seconds: hour 12, minute 754 % 60 = 34,
        // second 56.
        const int seconds = value.millisecond_of_day / 1000;
        moment.year = static_cast<SQLSMALLINT>(value.date.year());
        moment.month = value.date.month();
        moment.day = value.date.day();
        moment.hour = seconds / 3600;
        moment.minute = seconds / 60 % 60;
        moment.second = seconds % 60;
        c_type = SQL_C_TYPE_TIMESTAMP;
        sql_type = SQL_TYPE_TIMESTAMP;
        // The length of a timestamp written with three decimals, "yyyy-mm-dd hh:mm:ss.fff", which
        // must agree with `decimals`.
        size = 23;
        decimals = 3;
        data = &moment;
    }

    void set_narrow(std::string text, SQLSMALLINT type) {
        narrow = std::move(text);
        c_type = SQL_C_CHAR;
        sql_type = type;
        // An empty text is still declared one character wide, as drivers can reject a size of
        // zero; `bytes` stays 0.
        size = std::max<SQLULEN>(narrow.size(), 1);
        data = narrow.data();
        bytes = static_cast<SQLLEN>(narrow.size());
    }
};

Statement::Statement(const Handle& connection, Dialect dialect, std::string_view text)
    : handle_(SQL_HANDLE_STMT, connection.get()), dialect_(dialect), text_(text) {
    std::string rendered = dialect.render(text);
    if (uses_wide_text(dialect)) {
        std::u16string wide = utf8_to_utf16(rendered);
        handle_.check(SQLPrepareW(handle_.get(), reinterpret_cast<SQLWCHAR*>(wide.data()), SQL_NTS));
    } else {
        handle_.check(SQLPrepare(handle_.get(), reinterpret_cast<SQLCHAR*>(rendered.data()), SQL_NTS));
    }
}

Outcome Statement::execute(const DataStore::Parameters& parameters, const DataStore::RowHandler& on_row,
                           std::size_t& rows_seen) {
    // Sized once and never grown, because the driver keeps the addresses of the elements until the
    // parameters are reset.
    std::vector<Binding> bindings(parameters.size());
    const auto close = [](const Handle* handle) {
        SQLFreeStmt(handle->get(), SQL_CLOSE);
        SQLFreeStmt(handle->get(), SQL_RESET_PARAMS);
    };
    // A scope guard, not an owner: it closes the cursor and unbinds the parameters on return and
    // on a throw, so that the statement can be executed again. Declared after `bindings`, it runs
    // before their memory is released.
    const std::unique_ptr<const Handle, decltype(close)> closed_at_the_end(&handle_, close);

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        bind(i + 1, parameters[i], bindings[i]);
    }
    // ODBC answers "no data" here when an UPDATE or DELETE with a condition touched no row.
    if (handle_.check(SQLExecute(handle_.get())) == SQL_NO_DATA) {
        return Outcome::no_row;
    }
    if (!row_columns_) {
        describe_columns();
    }
    // No columns means that the statement is not a query, so the count of changed rows decides. A
    // driver that can't tell the count gives -1, which counts as done.
    if (columns_.empty()) {
        SQLLEN changed = 0;
        handle_.check(SQLRowCount(handle_.get(), &changed));
        return changed == 0 ? Outcome::no_row : Outcome::done;
    }
    for (std::size_t row = 0; handle_.check(SQLFetch(handle_.get())) != SQL_NO_DATA; ++row) {
        // With `rows_seen` at 2, rows 0 and 1 are fetched and dropped, and row 2 is handed over
        // and counted. This needs a repeated query to give its rows in the same order. A handler
        // that throws leaves its row uncounted.
        if (row == rows_seen) {
            on_row(fetched_row());
            ++rows_seen;
        }
    }
    return rows_seen == 0 ? Outcome::no_row : Outcome::done;
}

void Statement::bind(SQLUSMALLINT position, const SqlValue& parameter, Binding& binding) {
    std::visit([&](const auto& value) { binding.set(value, dialect_); }, parameter.value);
    // The driver reads the address of `bytes` during SQLExecute, not now. It matters for texts;
    // for numbers and timestamps the C type already fixes the length.
    handle_.check(SQLBindParameter(handle_.get(), position, SQL_PARAM_INPUT, binding.c_type, binding.sql_type,
                                   binding.size, binding.decimals, binding.data, binding.bytes,
                                   &binding.bytes));
}

void Statement::describe_columns() {
    SQLSMALLINT count = 0;
    handle_.check(SQLNumResultCols(handle_.get(), &count));
    row_columns_ = std::make_shared<Row::Columns>(Row::Columns{.statement = text_});
    for (SQLSMALLINT position = 1; position <= count; ++position) {
        std::array<SQLCHAR, 129> name{};
        std::array<SQLCHAR, 129> type_name{};
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        handle_.check(SQLDescribeCol(handle_.get(), position, name.data(), name.size(), nullptr, &type, &size,
                                     nullptr, nullptr));
        handle_.check(SQLColAttribute(handle_.get(), position, SQL_DESC_TYPE_NAME, type_name.data(),
                                      type_name.size(), nullptr, nullptr));
        constexpr std::array text_types{SQL_CHAR,  SQL_VARCHAR,  SQL_LONGVARCHAR,
                                        SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR};
        const std::string declared = to_lower(text_of(type_name));
        // Fixed-width columns keep their declared size so that `fetched_row` can pad them;
        // "varchar" and "nvarchar" match none of these tests and get 0.
        const bool fixed_width = declared.starts_with("char") || declared == "nchar" || declared == "bpchar";
        row_columns_->names.push_back(text_of(name));
        columns_.push_back(
            {std::count(text_types.begin(), text_types.end(), type) > 0, fixed_width ? size : 0});
    }
}

template <typename Text>
Text Statement::fetched(SQLUSMALLINT position, SQLSMALLINT c_type) {
    std::array<typename Text::value_type, 4096> piece;
    constexpr SQLLEN unit = sizeof(piece[0]);
    constexpr SQLLEN room = sizeof(piece) - unit;  // the driver ends every piece with a zero
    Text text;
    SQLLEN left_bytes = 0;
    // Each call goes on where the last stopped. A wide text of 10000 characters reports 20000,
    // 11810 and 3620 bytes left; with room for 8190, it is appended as 4095, 4095 and 1810
    // characters. SQL_NO_TOTAL means that more follows, and NULL ends as an empty text.
    while (handle_.check(SQLGetData(handle_.get(), position, c_type, piece.data(), sizeof(piece),
                                    &left_bytes)) != SQL_NO_DATA &&
           left_bytes != SQL_NULL_DATA) {
        const bool last = left_bytes != SQL_NO_TOTAL && left_bytes <= room;
        text.append(piece.data(), (last ? left_bytes : room) / unit);
        if (last) {
            break;
        }
    }
    return text;
}

Row Statement::fetched_row() {
    std::vector<std::string> values;
    values.reserve(columns_.size());
    for (const Column& column : columns_) {
        // Columns are read from left to right, since many drivers refuse SQLGetData for an earlier
        // column.
        const auto position = static_cast<SQLUSMALLINT>(values.size() + 1);
        std::string value = column.is_text && uses_wide_text(dialect_)
                                ? utf16_to_utf8(fetched<std::u16string>(position, SQL_C_WCHAR))
                                : as_utf8(fetched<std::string>(position, SQL_C_CHAR));
        if (column.padded_width > 0) {
            // "ab" in a char(5) column gets three spaces. The `min` keeps the unsigned subtraction
            // from wrapping when the value is wider than declared.
            value.append(column.padded_width - std::min(width(value), column.padded_width), ' ');
        }
        values.push_back(std::move(value));
    }
    return {row_columns_, std::move(values)};
}

}  // namespace demonio::odbc
