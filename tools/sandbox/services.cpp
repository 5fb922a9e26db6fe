#include "sandbox/services.h"

#include <mutex>
#include <thread>

#include <fmt/core.h>

#include "base/stored_password.h"
#include "base/text.h"
#include "platform/disk_files.h"
#include "platform/fatal_error.h"
#include "platform/odbc_data_store.h"
#include "platform/system.h"
#include "sandbox/supplier.h"
#include "sandbox/working_folder.h"

namespace demonio::sandbox {
namespace {

/// The mailbox forgets its mail when it stops, so the mail is sent at each start until it has been collected.
void send_supplier_invoice(standin::Mailbox& mailbox, const std::string& address) {
    SystemClock clock;
    DiskFiles files(".", clock);
    for (const char* folder : {"RECIBIDS", "ACEPTADS"}) {
        // The path is relative to the current folder, so serve() has to enter the working folder
        // before this runs. The envelope in either folder means that the mail was collected in an
        // earlier run.
        if (files.exists(fmt::format("EFACTUR/{}/{}", folder, supplier_envelope_name))) {
            return;
        }
    }
    mailbox.deliver(address, supplier_mail(company_ruc, address, clock));
}

}  // namespace

int dgi_port(const Settings& settings) {
    constexpr std::string_view loopback = "http://127.0.0.1:";
    const std::string& url = settings.dgi.production_url;
    if (!url.starts_with(loopback)) {
        throw FatalError(fmt::format("This is no sandbox: dgi.production_url in {} must begin with {}",
                                     settings_file_name, loopback));
    }
    return static_cast<int>(leading_integer(url.substr(loopback.size())));
}

standin::MailAccount company_account(const Settings& settings) {
    OdbcDataStore store(settings.database);
    store.connect();
    const auto company = store.first("SELECT EmprEMailC FROM EMPRES {nolock} WHERE Cod_empres = 0"_sql);
    const auto user = store.first("SELECT UsuaPwd FROM USUARI {nolock} WHERE UsuaCod = 666"_sql);
    std::string address = company ? trim(company->text("EmprEMailC")) : "";
    // For an address that is empty or all brackets the search gives npos, and erase then clears
    // the whole text.
    address.erase(0, address.find_first_not_of("[]"));
    // The same function and key with which store_passwords() encoded the password turn it back
    // into plain text here.
    return {address, user ? trim(xencripta(settings.passwords.key, user->text("UsuaPwd"))) : ""};
}

void point_at(Settings& settings, const standin::Dgi& dgi) {
    settings.dgi.production_url = dgi.production_url();
    settings.dgi.certification_url = dgi.certification_url();
    settings.dgi.test_url = dgi.test_url();
    settings.dgi.query_url = dgi.query_url();
    settings.central_bank = {dgi.central_bank_url(), dgi.central_bank_files_url()};
}

std::string service_settings() {
    // Starting the stand-ins for a moment lets the system choose the ports.
    const standin::Dgi dgi;
    const standin::Mailbox mailbox;
    return fmt::format(R"([dgi]
production_url = "{}"
certification_url = "{}"
test_url = "{}"
query_url = "{}"

[central_bank]
url = "{}"
files_url = "{}"

[mail]
smtp_port = {}
pop3_port = {}
tls = "none"
)",
                       dgi.production_url(), dgi.certification_url(), dgi.test_url(), dgi.query_url(),
                       dgi.central_bank_url(), dgi.central_bank_files_url(), mailbox.smtp_port(),
                       mailbox.pop3_port());
}

void serve(const std::filesystem::path& folder, std::ostream& out) {
    os::catch_stop_signals();
    std::filesystem::current_path(folder);  // the settings name the database from there
    const Settings settings = load_settings(settings_file_name);

    std::mutex one_at_a_time;
    const auto print = [&](const std::string& line) {
        const std::scoped_lock lock(one_at_a_time);
        out << line << '\n' << std::flush;
    };
    // Declared after the mutex and print, which its log uses, so that it is destroyed before them.
    const standin::Dgi dgi({.port = dgi_port(settings), .log = print});
    const standin::MailAccount account = company_account(settings);
    standin::Mailbox mailbox({.smtp_port = settings.mail.smtp_port,
                              .pop3_port = settings.mail.pop3_port,
                              .accounts = {account},
                              .log = print});
    send_supplier_invoice(mailbox, account.address);
    print(fmt::format("Servicios listos en 127.0.0.1: DGI y BCU {}, SMTP {}, POP3 {}", dgi.port(),
                      mailbox.smtp_port(), mailbox.pop3_port()));
    while (!os::stop_signalled()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace demonio::sandbox
