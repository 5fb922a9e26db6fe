// The daemon's side of a benchmark: everything is real but the operator and the time of day.
#pragma once

#include <atomic>
#include <functional>

#include "platform/context.h"
#include "platform/curl_mail.h"
#include "platform/curl_web_service.h"
#include "platform/disk_files.h"
#include "platform/odbc_data_store.h"

namespace demonio::bench {

/// The system's clock, set forward or back. A stand-in's thread may read it.
class ShiftedClock final : public Clock {
public:
    Instant instant() override { return system_.instant() + shift.load(); }
    std::chrono::minutes utc_offset(Instant at) override { return system_.utc_offset(at); }
    void sleep(std::chrono::milliseconds duration) override { system_.sleep(duration); }

    std::atomic<std::chrono::milliseconds> shift{};

private:
    SystemClock system_;
};

/// An operator who types nothing, remembers nothing and lets no wait take any time. A notice throws.
class Bystander final : public Operator {
public:
    void caption(std::string_view /*text*/) override {}
    void status(std::string_view /*text*/) override {}
    void notice(std::string_view text) override { throw std::runtime_error(std::string(text)); }
    Answer question(std::string_view /*text*/, Answer by_default) override { return by_default; }
    std::optional<char> wait_for_key(std::chrono::milliseconds timeout) override;
    std::string choose_workstation() override { return {}; }
    bool stop_requested() override { return stop; }

    /// Called in the rest that ends a pass; gives whether there is to be another.
    std::function<bool()> after_pass = [] { return false; };
    bool stop = false;
};

/// The settings of a sandbox, good in any current folder.
[[nodiscard]] Settings settings_of(const std::filesystem::path& folder);

/// What `main` puts together, for the sandbox in `folder`.
struct Workstation {
    Workstation(const std::filesystem::path& folder, Clock& clock);

    /// Connects, logs in and loads the certificate, so that single steps can be called.
    void log_in();
    /// One pass, from the probe of DGI to the rest.
    void pass();
    /// The whole daily report of today, without asking DGI for the state of each document first.
    void write_report(int expected_documents);

    Settings settings;
    Host host{"PC01", "maria"};
    Bystander person;
    OdbcDataStore store{settings.database};
    DiskFiles files;
    CurlWebService web{settings};
    CurlMail mail{settings.mail};
    Context context;
};

}  // namespace demonio::bench
