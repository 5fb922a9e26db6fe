/*
 * Runs scripts written for SQL Server on the database at hand. `run_script` cuts a script into
 * statements, adapts the types of those that create tables, runs them one by one and commits once
 * at the end. `create_schema` feeds it the embedded table and view scripts. `create_sqlite_file`
 * prepares the file that such a script can then fill.
 */
#include "sandbox/schema.h"

#include <fmt/core.h>

#include "base/text.h"
#include "embedded/cfe_tables.h"
#include "embedded/cfe_views.h"
#include "embedded/tables.h"
#include "platform/fatal_error.h"

namespace demonio::sandbox {
namespace {

/// The statements of `script`, without comments and without SQL Server's batch separator.
std::vector<std::string> statements_of(std::string_view script) {
    // Begins with one empty statement, so `back()` has something to add to.
    std::vector<std::string> statements(1);
    bool quoted = false;
    while (!script.empty()) {
        if (!quoted && (script.starts_with("--") || script.starts_with("\nGO\n"))) {
            // Searching from 1 skips the line break before GO and stops at the one after it, which
            // stays so that the next GO can match. A comment on a last line without a break takes
            // the rest of the script.
            script.remove_prefix(std::min(script.find('\n', 1), script.size()));
            continue;
        }
        // Flips at each quote, so the semicolon in 'a;b' does not split. A doubled quote, as in
        // 'it''s', flips twice and changes nothing.
        quoted = quoted != script.starts_with('\'');
        if (!quoted && script.starts_with(';')) {
            statements.emplace_back();
        } else {
            statements.back() += script.front();
        }
        script.remove_prefix(1);
    }
    // Drops blank pieces, such as what follows the last semicolon.
    std::erase_if(statements,
                  [](const std::string& text) { return text.find_first_not_of(" \n") == std::string::npos; });
    return statements;
}

std::string with_local_types(std::string statement, Dialect dialect) {
    if (dialect.database() == Dialect::Database::sql_server || !contains(statement, "CREATE TABLE")) {
        return statement;
    }
    statement = strt(strt(statement, "VARCHAR(MAX)", "TEXT"), "DATETIME", "TIMESTAMP");
    std::erase_if(statement, [](char character) { return character == '[' || character == ']'; });
    if (dialect.database() == Dialect::Database::sqlite) {
        // SQLite compares blank-padded keys as equal only when it is told to.
        for (std::size_t at = 0; (at = statement.find(" CHAR(", at + 1)) != std::string::npos;) {
            // The blank in " CHAR(" keeps VARCHAR out. " CHAR(10)" becomes " CHAR(10) COLLATE
            // RTRIM", and the next search starts past this match.
            statement.insert(statement.find(')', at) + 1, " COLLATE RTRIM");
        }
    }
    return statement;
}

}  // namespace

void run_script(OdbcDataStore& store, std::string_view script) {
    const Dialect dialect = store.dialect();
    for (const std::string& statement : statements_of(script)) {
        // Asks for a lock to be reported, so that it ends the script below with the statement's
        // text.
        const Outcome outcome = store.run_text(
            with_local_types(statement, dialect), {}, [](const Row&) {}, OnLock::report);
        if (outcome == Outcome::locked || outcome == Outcome::duplicate_key) {
            store.disconnect();
            throw FatalError(
                fmt::format("{}: {}", outcome == Outcome::locked ? "Locked" : "Duplicate key", statement));
        }
    }
    store.commit();
}

void create_schema(OdbcDataStore& store) {
    run_script(store, std::string(embedded::tables) + embedded::cfe_tables + embedded::cfe_views);
}

std::string create_sqlite_file(const std::filesystem::path& file) {
    std::string connection = "Driver=SQLite3;Database=" + file.string();
    // SQLite records WAL mode in the file itself, so this one connection sets it and the returned
    // string need not repeat it.
    OdbcDataStore({.connection = connection + ";JournalMode=WAL"}).connect();
    return connection;
}

}  // namespace demonio::sandbox
