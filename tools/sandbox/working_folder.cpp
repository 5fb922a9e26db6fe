/*
 * Makes the working folder of a sandbox and reports on it later. init() builds the database first,
 * then the certificate and the passwords, and writes the settings file last. The random password
 * key ties the parts together: the passwords in the database are encoded with it, and the settings
 * carry it so that they can be decoded.
 */
#include "sandbox/working_folder.h"

#include <random>

#include <fmt/core.h>

#include "base/stored_password.h"
#include "embedded/company.h"
#include "platform/disk_files.h"
#include "platform/fatal_error.h"
#include "sandbox/documents.h"
#include "sandbox/schema.h"
#include "sandbox/self_signed.h"
#include "sandbox/services.h"

namespace demonio::sandbox {
namespace {

constexpr char database_file[] = "sandbox.db";

// The alphabet has neither quotes nor backslashes, so the text fits between the quotes of the
// settings file without escaping.
std::string random_text(std::size_t length) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string text;
    while (text.size() < length) {
        text += alphabet[source() % alphabet.size()];
    }
    return text;
}

std::string settings_text(std::string_view password_key) {
    return fmt::format(R"([database]
connection = "Driver=SQLite3;Database={}"

{}
[exchange]
query_token = "{}"

[passwords]
key = "{}"
)",
                       database_file, service_settings(), random_text(128), password_key);
}

}  // namespace

// Needs the tables to exist already. The rate is dated one day before `today`: for 5 March it is
// stored under 4 March.
void add_sample_company(OdbcDataStore& store, Date today) {
    run_script(store, embedded::company);
    store.write("UPDATE EMPRES SET EmprAlElec = ?"_sql, {today});
    store.write("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, 40)"_sql, {today - 1});
    store.commit();
}

// These are updates, so the rows for company 0 and user 666 must be there beforehand; without them
// nothing would be stored and no error would tell.
void store_passwords(DataStore& store, std::string_view key, std::string_view certificate,
                     std::string_view mailbox) {
    store.write("UPDATE EMPRES SET EmprCertPw = ? WHERE Cod_empres = 0"_sql, {xencripta(key, certificate)});
    store.write("UPDATE USUARI SET UsuaPwd = ? WHERE UsuaCod = 666"_sql, {xencripta(key, mailbox)});
    store.commit();
}

void init(const std::filesystem::path& folder, Clock& clock) {
    std::filesystem::create_directories(folder);
    DiskFiles files(folder, clock);
    // Either file is enough to refuse, and the check comes before the first write, so an existing
    // sandbox keeps its database and its keys.
    if (files.exists(database_file) || files.exists(settings_file_name)) {
        throw FatalError(folder.string() + " is a working folder already; nothing was changed");
    }
    OdbcDataStore store({.connection = create_sqlite_file(files.host_path(database_file))});
    create_schema(store);
    add_sample_company(store, clock.today());
    add_sample_documents(store, clock.today());

    const std::string password_key = random_text(32);
    // The password of the PKCS#12 file goes into the database as well, so both uses have to take
    // it from this order.
    const CertificateOrder order{
        .private_key = make_private_key(), .ruc = company_ruc, .password = random_text(20)};
    const CertificateFiles certificate = make_certificate(order);
    store_passwords(store, password_key, order.password, random_text(10));
    // The chain stops at the first step that fails, so a settings file is written only after the
    // folder and both certificate files are in place.
    if (!files.make_folder("EFACTUR") || !files.write("empresa.pem", certificate.pem) ||
        !files.write("empresa.pfx", certificate.pfx) ||
        !files.write(settings_file_name, settings_text(password_key))) {
        throw FatalError("Cannot write into " + folder.string());
    }
}

bool status(const std::filesystem::path& folder, std::ostream& out) {
    const std::filesystem::path database = folder / database_file;
    // SQLite by default creates a database that is missing when it is opened, so the check has to
    // come before connect().
    if (!std::filesystem::exists(database)) {
        throw FatalError(folder.string() + " is no working folder");
    }
    OdbcDataStore store({.connection = "Driver=SQLite3;Database=" + database.string()});
    store.connect();
    return list_documents(store, out);
}

}  // namespace demonio::sandbox
