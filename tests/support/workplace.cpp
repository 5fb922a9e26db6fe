/*
 * Builds the database and settings of a test and gives it a second connection to look at the
 * results. The member order matters: the folder comes first, the settings create the database in
 * or for it, and both stores take their connection from those settings. `sql` and `query` go
 * through `other`, so they do not see what `store` has yet to commit.
 */
#include "support/workplace.h"

#include <cstdlib>

#include <fmt/format.h>

#include "base/text.h"
#include "sandbox/schema.h"

namespace demonio {
namespace {

/// Each test gets a schema of its own on the one server.
std::string create_postgres_schema(const TempFolder& folder) {
    const char* const server = std::getenv("TEST_POSTGRES");
    if (server == nullptr) {
        throw std::runtime_error("This test needs PostgreSQL: run it through scripts/with-servers");
    }
    // The folder's name is unique, so its hash gives the test its own schema name.
    const std::string schema = fmt::format("test_{}", std::filesystem::hash_value(folder.path()));
    OdbcDataStore store({.connection = server});
    sandbox::run_script(store, "CREATE SCHEMA " + schema);
    // The search path travels in the connection string, so every connection made with it finds the
    // tables without naming the schema.
    return fmt::format("{};pqopt={{options=-csearch_path={}}}", server, schema);
}

/// No address of a real service is left in them.
Settings test_settings(const TempFolder& folder, Database database) {
    // Points at this computer, so a test that sets no address of its own cannot call a real
    // service.
    const std::string nobody = "http://127.0.0.1:1";
    return {
        .database = {database == Database::sqlite ? sandbox::create_sqlite_file(folder.path() / "sandbox.db")
                                                  : create_postgres_schema(folder),
                     50},
        .dgi = {nobody, nobody, nobody, nobody},
        .central_bank = {nobody, nobody},
        .mail = {.smtp_port = 1, .pop3_port = 1}};
}

std::string comparable(const std::string& value) {
    // Only text with one dot and a digit at its end is taken as a number: "12.50" is, while "0012"
    // and "1.2.3" stay text. The dots are counted before `value.back()`, which an empty value does
    // not have.
    const bool has_decimals = value.find_first_not_of("-0123456789.") == std::string::npos &&
                              std::ranges::count(value, '.') == 1 && starts_with_digit(&value.back());
    const auto number = has_decimals ? Decimal::parse(value) : std::nullopt;
    return number ? number->short_text() : trim_right(value);
}

}  // namespace

Workplace::Workplace(Database database) : settings(test_settings(folder, database)) {
    // The tables are made and committed on the second connection before `store` connects.
    sandbox::create_schema(other);
    store.connect();
}

void Workplace::sql(std::string_view script) {
    sandbox::run_script(other, script);
}

std::string Workplace::query(std::string_view select) {
    std::vector<std::string> lines;
    other.run_text(select, {}, [&lines](const Row& row) {
        std::vector<std::string> values;
        std::ranges::transform(row.values(), std::back_inserter(values), comparable);
        lines.push_back(fmt::to_string(fmt::join(values, "|")));
    });
    // No line break follows the last row, and a select without rows gives an empty text.
    return fmt::to_string(fmt::join(lines, "\n"));
}

std::vector<std::string> Workplace::names_in(std::string_view path) {
    std::vector<std::string> names;
    std::ranges::transform(files.list(path, "*"), std::back_inserter(names), &FileEntry::name);
    return names;
}

}  // namespace demonio
