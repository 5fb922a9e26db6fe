#include "support/business.h"

#include <cstdlib>
#include <ctime>

#include "sandbox/services.h"

namespace demonio {
namespace {

/// The stand-in writes its times in the zone of the process, which must be that of the fake clock.
standin::DgiOptions in_montevideo(Clock& clock) {
    ::setenv("TZ", "<-03>3", 1);
    ::tzset();
    // Holds a reference to the clock, which belongs to the base class and so outlives `dgi`. In a
    // POSIX zone the sign is reversed: "<-03>3" is three hours behind UTC.
    return {.now = [&clock] { return clock.instant(); }};
}

}  // namespace

Business::Business(Database database, std::string company_ruc)
    : Workplace(database), ruc(std::move(company_ruc)), dgi(in_montevideo(clock)) {
    sandbox::point_at(settings, dgi);
    settings.passwords.key = "llave de prueba";
    settings.exchange.query_token = std::string(128, 'T');

    sandbox::add_sample_company(other, clock.today());
    sandbox::store_passwords(other, settings.passwords.key, certificate_password, mailbox_password);
    other.write("UPDATE EMPRES SET Ruc_empres = ?, EmprEMailC = ?"_sql, {ruc, ruc + "@example.test"});
    sql("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('PC01', 667, 1);");

    for (const char* subfolder : {"ACEPTADS", "RECHAZDS", "ENVIADS", "RECIBIDS"}) {
        std::filesystem::create_directories(folder.path() / "EFACTUR" / subfolder);
    }
    put_certificate(certificate_order());
}

sandbox::CertificateOrder Business::certificate_order() const {
    static const std::string key = sandbox::make_private_key();  // too slow to make for every test
    return {.private_key = key, .ruc = ruc, .password = certificate_password};
}

void Business::put_certificate(const sandbox::CertificateOrder& order, const std::string& base) const {
    const auto [pem, pfx] = sandbox::make_certificate(order);
    folder.put(base + ".pem", pem);
    folder.put(base + ".pfx", pfx);
}

}  // namespace demonio
