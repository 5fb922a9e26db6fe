// Puts the real implementations together.
#include <functional>

#include "daemon/daemon.h"
#include "desktop/desktop_operator.h"
#include "desktop/window_system.h"
#include "platform/curl_mail.h"
#include "platform/curl_web_service.h"
#include "platform/disk_files.h"
#include "platform/fatal_error.h"
#include "platform/odbc_data_store.h"
#include "platform/terminal_operator.h"

namespace demonio {
namespace {

/// `attach` hands the finished context to an operator who has screens to run on it.
int run(Clock& clock, Files& files, Operator& person, const std::function<void(Context&)>& attach) {
    Settings settings;
    try {
        settings = load_settings(settings_file_name);
    } catch (const FatalError& error) {
        person.notice(error.what());
        return 1;
    }
    const auto keep_responsive = [&person] { person.keep_responsive(); };
    const auto warn = [&person](std::string_view text) { person.warning(text); };
    const Host host = Host::this_computer();
    OdbcDataStore store(settings.database, keep_responsive);
    CurlWebService web(settings, keep_responsive, warn);
    // A stop does not wait for a mail, which is fetched or sent again at the next start.
    CurlMail mail(settings.mail, keep_responsive, warn, [&person] { return person.stop_requested(); });
    Context context{settings, host, clock, person, store, files, web, mail};
    attach(context);
    return run_daemon(context);
}

int run_on_desktop_or_terminal() {
    SystemClock clock;
    DiskFiles files(".", clock);
    if (const WindowSystem windows; windows.usable()) {
        DesktopOperator person(files);
        return run(clock, files, person, [&person](Context& context) { person.attach(context); });
    }
    TerminalOperator person;
    return run(clock, files, person, [](Context& /*context*/) {});
}

}  // namespace
}  // namespace demonio

int main() {
    demonio::os::catch_stop_signals();
    return demonio::run_on_desktop_or_terminal();
}
