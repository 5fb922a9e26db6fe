// The ODBC calls behind OdbcDataStore. Nothing else includes this header.
#pragma once

#include ODBC_HEADERS  // odbc_headers_posix.h or odbc_headers_windows.h, which CMake chooses

#include "platform/dialect.h"

namespace demonio::odbc {

/// Thrown for every failed call.
struct Failure : std::exception {
    explicit Failure(Diagnostic what) : diagnostic(std::move(what)) {}
    Diagnostic diagnostic;
};

class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent);
    ~Handle() { SQLFreeHandle(type_, handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    [[nodiscard]] SQLHANDLE get() const { return handle_; }
    /// Throws Failure unless `result` is a success or "no data".
    SQLRETURN check(SQLRETURN result) const;

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

/// A prepared statement. Its result is read to the end and closed within `execute`.
class Statement {
public:
    Statement(const Handle& connection, Dialect dialect, std::string_view text);

    /// Gives `done` or `no_row`. The first `rows_seen` rows, which an earlier attempt handed over before it
    /// met a lock, are passed over; the count is kept up.
    Outcome execute(const DataStore::Parameters& parameters, const DataStore::RowHandler& on_row,
                    std::size_t& rows_seen);

private:
    struct Column {
        bool is_text = false;
        std::size_t padded_width = 0;
    };
    struct Binding;

    void bind(SQLUSMALLINT position, const SqlValue& parameter, Binding& binding);
    void describe_columns();
    Row fetched_row();
    template <typename Text>
    Text fetched(SQLUSMALLINT position, SQLSMALLINT c_type);

    Handle handle_;
    Dialect dialect_;
    std::string text_;
    std::vector<Column> columns_;
    std::shared_ptr<Row::Columns> row_columns_;
};

}  // namespace demonio::odbc
