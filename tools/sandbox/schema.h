#pragma once

#include <string_view>

#include "platform/odbc_data_store.h"

namespace demonio::sandbox {

/// Runs a script of statements that end in ";", written for SQL Server, on any of the three databases.
/// Commits; throws FatalError when a statement fails, meets a lock or repeats a key.
void run_script(OdbcDataStore& store, std::string_view script);

/// Creates everything that db/ defines in an empty database.
void create_schema(OdbcDataStore& store);

/// Creates an SQLite file in which readers and a writer do not wait for each other; gives its connection
/// string.
std::string create_sqlite_file(const std::filesystem::path& file);

}  // namespace demonio::sandbox
