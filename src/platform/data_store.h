#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/sql.h"

namespace demonio {

/// What a statement came to, where the caller decides what follows.
enum class Outcome {
    done,
    duplicate_key,  // nothing written: a screen says "Ya existe el registro", a procedure takes another key
    no_row,         // a read found none, or a write changed none
    locked,         // another program holds the row: a screen says "Registro reservado por otro"
};

/// What to do on meeting a row that another program holds. Procedures repeat; screens report.
enum class OnLock { repeat, report };

/// The program's one connection to the shared database. Changes and update locks stay pending until a commit,
/// which covers all of them, whoever made them. Any failure that is no Outcome rolls the pending work back,
/// disconnects and throws FatalError.
class DataStore {
public:
    using Parameters = std::vector<SqlValue>;
    using RowHandler = std::function<void(Row)>;

    virtual ~DataStore() = default;

    /// Does nothing when already connected.
    virtual void connect() = 0;
    /// Drops pending work. Does nothing when not connected.
    virtual void disconnect() = 0;

    /// Runs one statement and hands each row to `on_row`, which must not use the data store: SQL Server
    /// allows one open result on a connection. `rows` is free of that rule.
    virtual Outcome run(Sql statement, const Parameters& parameters, OnLock on_lock,
                        const RowHandler& on_row) = 0;
    virtual void commit() = 0;

    [[nodiscard]] std::vector<Row> rows(Sql statement, const Parameters& parameters = {});
    [[nodiscard]] std::optional<Row> first(Sql statement, const Parameters& parameters = {});
    Outcome write(Sql statement, const Parameters& parameters = {}, OnLock on_lock = OnLock::repeat);

    struct Attempt {
        Outcome outcome;
        std::optional<Row> row;
    };
    /// Like `first`, but a locked row is reported.
    [[nodiscard]] Attempt try_first(Sql statement, const Parameters& parameters);

private:
    Attempt read_first(Sql statement, const Parameters& parameters, OnLock on_lock);
};

}  // namespace demonio
