#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data_store.h"

namespace demonio {

/// What the driver said about a failed call.
struct Diagnostic {
    std::string state;
    int native_error = 0;
    std::string message;
};

/// All that differs between the three databases: SQL Server in production, SQLite in the sandbox, and
/// PostgreSQL, which stands in for SQL Server's row locks in the tests.
class Dialect {
public:
    enum class Database { sql_server, sqlite, postgresql };

    explicit Dialect(Database database) : database_(database) {}
    /// Throws FatalError for a database that is none of the three.
    [[nodiscard]] static Dialect for_dbms(std::string_view dbms_name);

    [[nodiscard]] Database database() const { return database_; }
    /// A statement with its marks (see Sql) spelled out.
    [[nodiscard]] std::string render(std::string_view statement) const;
    /// The statements that set a new connection up.
    [[nodiscard]] std::vector<std::string> session_setup(int lock_wait_ms) const;
    /// Nothing when the failure is fatal.
    [[nodiscard]] std::optional<Outcome> outcome_of(const Diagnostic& failure) const;

private:
    Database database_;
};

/// Whether `statement` writes or takes update locks, and so belongs in a transaction.
[[nodiscard]] bool needs_transaction(std::string_view statement);

}  // namespace demonio
