// Puts the real implementations together.
#include "daemon/daemon.h"
#include "platform/curl_mail.h"
#include "platform/curl_web_service.h"
#include "platform/disk_files.h"
#include "platform/fatal_error.h"
#include "platform/odbc_data_store.h"
#include "platform/terminal_operator.h"

namespace demonio {
namespace {

int run(Operator& person) {
    Settings settings;
    try {
        settings = load_settings(settings_file_name);
    } catch (const FatalError& error) {
        person.notice(error.what());
        return 1;
    }
    const auto keep_responsive = [&person] { person.keep_responsive(); };
    const Host host = Host::this_computer();
    SystemClock clock;
    OdbcDataStore store(settings.database, keep_responsive);
    DiskFiles files(".", clock);
    CurlWebService web(settings, keep_responsive);
    CurlMail mail(settings.mail, keep_responsive);
    Context context{settings, host, clock, person, store, files, web, mail};
    return run_daemon(context);
}

}  // namespace
}  // namespace demonio

int main() {
    demonio::os::catch_stop_signals();
    demonio::TerminalOperator person;
    return demonio::run(person);
}
