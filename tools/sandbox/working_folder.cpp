#include "sandbox/working_folder.h"

#include <fmt/core.h>

#include "embedded/company.h"
#include "platform/disk_files.h"
#include "platform/fatal_error.h"
#include "sandbox/schema.h"

namespace demonio::sandbox {
namespace {

constexpr char database_file[] = "sandbox.db";

std::string settings_text() {
    return fmt::format(R"([database]
connection = "Driver=SQLite3;Database={}"
)",
                       database_file);
}

}  // namespace

void add_sample_company(OdbcDataStore& store, Date today) {
    run_script(store, embedded::company);
    store.write("UPDATE EMPRES SET EmprAlElec = ?"_sql, {today});
    store.write("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, 40)"_sql, {today - 1});
    store.commit();
}

void init(const std::filesystem::path& folder, Clock& clock) {
    std::filesystem::create_directories(folder);
    DiskFiles files(folder, clock);
    if (files.exists(database_file) || files.exists(settings_file_name)) {
        throw FatalError(folder.string() + " is a working folder already; nothing was changed");
    }
    OdbcDataStore store({.connection = create_sqlite_file(files.host_path(database_file))});
    create_schema(store);
    add_sample_company(store, clock.today());
    if (!files.make_folder("EFACTUR") || !files.write(settings_file_name, settings_text())) {
        throw FatalError("Cannot write into " + folder.string());
    }
}

}  // namespace demonio::sandbox
