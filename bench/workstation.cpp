/*
 * Puts a daemon's parts together in this process and drives them without a person. A Workstation
 * builds its context from its own members and the caller's clock; log_in() must come before
 * write_report(), which reuses the key held in the context. Bystander answers the waits of the
 * daemon's loop at once and decides there whether it goes on.
 */
#include "bench/workstation.h"

#include "base/text.h"
#include "base/xml_text.h"
#include "bench/measure.h"
#include "daemon/pass_loop.h"
#include "refdata/identity.h"
#include "reporting/daily_report.h"
#include "screens/workstations/session_record.h"
#include "signing/certificate.h"

namespace demonio::bench {
namespace {

// Reports the service as unavailable and answers with nothing, so that write_report() spends no
// time on the network.
class NoWebService final : public WebService {
public:
    bool available() override { return false; }
    std::string callws(Server /*server*/, std::string_view /*wsurl*/, std::string_view /*soap_action*/,
                       std::string_view /*rut*/, std::string_view /*request*/) override {
        return {};
    }
    HttpAnswer get(Server /*server*/, std::string_view /*url*/) override { return {}; }
};

}  // namespace

// The length of a wait is the one sign of which wait it is: two minutes means that the probe
// failed, one minute that a pass is over. If the loop's durations change, these must follow, or
// after_pass is no longer called.
std::optional<char> Bystander::wait_for_key(std::chrono::milliseconds timeout) {
    require(timeout != std::chrono::minutes(2), "an answer to the probe of DGI");
    if (timeout == std::chrono::minutes(1)) {
        stop = !after_pass();
    }
    return std::nullopt;
}

Settings settings_of(const std::filesystem::path& folder) {
    Settings settings = load_settings(folder / settings_file_name);
    settings.database.connection =
        strt(settings.database.connection, "Database=", "Database=" + folder.string() + '/');
    return settings;
}

// The context is declared last because it is put together from the members before it.
Workstation::Workstation(const std::filesystem::path& folder, Clock& clock)
    : settings(settings_of(folder)), files(folder, clock), context{settings, host,  clock, person,
                                                                   store,    files, web,   mail} {}

void Workstation::log_in() {
    person.stop = false;
    store.connect();
    plogin(context, daemon_user);
    // Fails here rather than in the middle of a measurement that signs.
    require(!pgetcertemp(context).empty(), "a certificate");
}

void Workstation::pass() {
    pdemorv(context);
    // The default after_pass returns false and so sets the flag that ends the loop after one pass;
    // clearing it lets the next call run.
    person.stop = false;
}

void Workstation::write_report(int expected_documents) {
    NoWebService no_web;
    Context offline{settings, host, context.clock, person, store, files, no_web, mail, context._xCryptoPub};
    const DailyReport report = prepdiar(offline, context.clock.today(), 1);
    // The count is read back from the file on disk, so a report that was cut short or left out
    // documents gives no figure.
    require(leading_integer(value_of(readstringfromfile(files, report.path), "CantComprobantes")) ==
                expected_documents,
            "every document in the report");
}

}  // namespace demonio::bench
