#include "bench/site.h"

#include <fmt/core.h>

#include "bench/measure.h"
#include "sandbox/schema.h"
#include "sandbox/services.h"
#include "sandbox/working_folder.h"

namespace demonio::bench {
namespace {

Settings new_sandbox(const std::filesystem::path& folder, ShiftedClock& clock) {
    // Right only while the shift is still zero, since now() includes it. At 15:30 the day is
    // 55,800,000 ms old, so the shift becomes 36,000,000 less that: five and a half hours back.
    clock.shift = std::chrono::hours(10) - std::chrono::milliseconds(clock.now().millisecond_of_day);
    sandbox::init(folder, clock);
    // create_directory makes one level only, so init() must already have made EFACTUR.
    for (const char* subfolder : {"ACEPTADS", "RECHAZDS", "ENVIADS", "RECIBIDS"}) {
        std::filesystem::create_directory(folder / "EFACTUR" / subfolder);
    }
    return settings_of(folder);
}

}  // namespace

Site::Site()
    : settings(new_sandbox(folder.path(), clock)),
      dgi({.port = sandbox::dgi_port(settings),
           .now = [this] { return clock.instant(); },
           .schemas = std::nullopt}),
      account(sandbox::company_account(settings)),
      mailbox({.smtp_port = settings.mail.smtp_port,
               .pop3_port = settings.mail.pop3_port,
               .accounts = {account}}) {
    // Emptying DOCUME makes the table agree with issued_, which starts at 0. Client 900 is the
    // buyer on the invoices that issue() adds.
    sandbox::run_script(store, R"(
        DELETE FROM DOCUME; DELETE FROM DOCULI; DELETE FROM DOCUITEM; DELETE FROM DOCUCOND; DELETE FROM VENCIM;
        INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, CateTip)
        VALUES (900, 'FERRETERÍA EL ÑANDÚ S.A.', '219876540012', 1))");
}

// Numbers run on across types: 4 tickets take 1 to 4, and an invoice after them takes 5. Both
// `count` and `lines` must be at least 1, because a recursive query yields its starting row before
// it tests the limit.
DocumentKey Site::issue(const std::string& DocuTip, int count, int lines) {
    const int first = issued_ + 1;
    issued_ += count;
    sandbox::run_script(
        store, fmt::format(R"(
        WITH RECURSIVE numbers(n) AS (SELECT {first} UNION ALL SELECT n + 1 FROM numbers WHERE n < {last})
        INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor)
        SELECT '{type}', n, '{today}', {client} FROM numbers;

        WITH RECURSIVE lines(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM lines WHERE n < {lines})
        INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, DocuCantid, Precio, DocuNetoLi, Por_iva)
        SELECT DocuTip, DocuNro, n, n, DocuNro % 90 + 10.25, n * (DocuNro % 90 + 10.25),
               CASE n % 3 WHEN 1 THEN 22 WHEN 2 THEN 10 ELSE 0 END
        FROM DOCUME CROSS JOIN lines WHERE DocuTip = '{type}' AND DocuNro >= {first};

        INSERT INTO DOCUITEM (DocuTip, DocuNro, DocuNroLin, NomItem, UniMed)
        SELECT DocuTip, DocuNro, DocuNroLin, 'AZÚCAR REFINADA, BOLSA ' || DocuNroLin, 'KG'
        FROM DOCULI WHERE DocuTip = '{type}' AND DocuNro >= {first})",
                           fmt::arg("type", DocuTip), fmt::arg("first", first), fmt::arg("last", issued_),
                           fmt::arg("lines", lines), fmt::arg("today", pdgidate(clock.today())),
                           fmt::arg("client", DocuTip == invoice ? 900 : 0)));
    return {DocuTip, first};
}

void Site::mark_accepted() {
    // DocuSobre is left as it was, so require_all(), which asks for it too, need not hold
    // afterwards.
    store.write("UPDATE DOCUME SET DocuStatDG = ?, DocuFirmaF = ?"_sql, {DgiState::accepted, clock.today()});
    store.commit();
}

void Site::require_all(DgiState state) {
    const auto found = store.first(
        "SELECT COUNT(*) AS documents FROM DOCUME WHERE DocuStatDG = ? AND DocuSobre <> ''"_sql, {state});
    require(found && found->integer("documents") == issued_,
            fmt::format("{} documents in state {}", issued_, static_cast<int>(state)));
}

}  // namespace demonio::bench
