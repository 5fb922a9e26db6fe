/*
 * Lets the same statement text and the same outcomes serve three databases. `for_dbms` picks the
 * database once, from its name, and the other methods choose by it. `render` replaces the marks in
 * a statement, `session_setup` prepares a connection so that failures arrive in the form that
 * `outcome_of` can tell apart, and `needs_transaction` looks at the marked text, before `render`
 * has removed the marks.
 */
#include "platform/dialect.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/fatal_error.h"

namespace demonio {
namespace {

constexpr std::string_view nolock = " {nolock}";
constexpr std::string_view updlock = " {updlock}";
constexpr std::string_view top = " {top ";

}  // namespace

Dialect Dialect::for_dbms(std::string_view dbms_name) {
    const std::string name = to_lower(dbms_name);
    // Matched as part of the name and in any case, so "Microsoft SQL Server" fits.
    if (contains(name, "sql server")) {
        return Dialect(Database::sql_server);
    }
    if (contains(name, "sqlite")) {
        return Dialect(Database::sqlite);
    }
    if (contains(name, "postgres")) {
        return Dialect(Database::postgresql);
    }
    throw FatalError(fmt::format("La base de datos {} no está soportada. Aborting.", dbms_name));
}

std::string Dialect::render(std::string_view statement) const {
    const bool sql_server = database_ == Database::sql_server;
    std::string text = strt(strt(statement, nolock, sql_server ? " WITH (NOLOCK)" : ""), updlock,
                            sql_server ? " WITH (UPDLOCK)" : "");
    // "SELECT {top 5} a FROM t" becomes "SELECT TOP 5 a FROM t" on SQL Server and "SELECT a FROM t
    // LIMIT 5" on the others. Only the first such mark is replaced.
    if (const std::size_t at = text.find(top); at != std::string::npos) {
        const auto count = leading_integer(std::string_view(text).substr(at + top.size()));
        text.replace(at, text.find('}', at) + 1 - at, sql_server ? fmt::format(" TOP {}", count) : "");
        text += sql_server ? "" : fmt::format(" LIMIT {}", count);
    }
    // Looks in `statement`, because the mark is already gone from `text`.
    if (database_ == Database::postgresql && contains(statement, updlock)) {
        text += " FOR UPDATE";
    }
    return text;
}

std::vector<std::string> Dialect::session_setup(int lock_wait_ms) const {
    switch (database_) {
        case Database::sql_server:
            // A server can have either on by default. The first would undo all pending work at a duplicate
            // key or a locked row, and the second would hide that a write changed no row.
            return {"SET XACT_ABORT OFF", "SET NOCOUNT OFF",
                    fmt::format("SET LOCK_TIMEOUT {}", lock_wait_ms)};
        case Database::postgresql:  // where 0 would mean "wait for ever"
            return {fmt::format("SET lock_timeout = {}", std::max(lock_wait_ms, 1))};
        case Database::sqlite:  // whose page cache is dropped at every other program's commit: 512 KB will do
            return {"PRAGMA synchronous = FULL", "PRAGMA cache_size = -512"};
    }
    return {};
}

std::optional<Outcome> Dialect::outcome_of(const Diagnostic& failure) const {
    bool duplicate = false;
    bool locked = false;
    switch (database_) {
        case Database::sql_server:
            duplicate = failure.native_error == 2601 || failure.native_error == 2627;
            locked = failure.native_error == 1222;
            break;
        case Database::sqlite:
            // SQLite gives this number for every broken constraint, so the message must decide: a
            // missing NOT NULL value stays fatal.
            duplicate = failure.native_error == 19 && contains(failure.message, "UNIQUE");
            locked = failure.native_error == 5;
            break;
        case Database::postgresql:
            duplicate = failure.state == "23505";
            locked = failure.state == "55P03";
            break;
    }
    if (!duplicate && !locked) {
        return std::nullopt;
    }
    return duplicate ? Outcome::duplicate_key : Outcome::locked;
}

bool needs_transaction(std::string_view statement) {
    // A blank statement finds no position, and the minimum then removes just what there is.
    // Whatever does not begin with a capital "SELECT" counts as a write, so a doubtful statement
    // gets a transaction.
    statement.remove_prefix(std::min(statement.find_first_not_of(" \n"), statement.size()));
    return !statement.starts_with("SELECT") || contains(statement, updlock);
}

}  // namespace demonio
