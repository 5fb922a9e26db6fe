#include "platform/curl_mail.h"

#include <algorithm>
#include <sstream>

#include <fmt/core.h>

#include "platform/curl_handle.h"
#include "platform/tls_warnings.h"

namespace demonio {
namespace {

struct Protocol {
    const char* scheme;
    int usual_port;
};

Protocol smtp_for(MailSecurity tls) {
    return tls == MailSecurity::implicit ? Protocol{"smtps", 465}
                                         : Protocol{"smtp", tls == MailSecurity::starttls ? 587 : 25};
}

Protocol pop3_for(MailSecurity tls) {
    return tls == MailSecurity::implicit ? Protocol{"pop3s", 995} : Protocol{"pop3", 110};
}

/// The time limit is one without progress, or with too little, so that a large mail can take as long as a
/// slow but working link needs.
void prepare(CurlHandle& curl, const Settings::MailServer& settings, Protocol protocol, int port,
             const std::string& host, std::string_view path = {}) {
    curl.prepare({.url = fmt::format("{}://{}:{}/{}", protocol.scheme, host,
                                     port != 0 ? port : protocol.usual_port, path),
                  .protocols = protocol.scheme,
                  .time_limit = {},
                  .stall_limit = std::chrono::seconds(settings.timeout_s),
                  .ca_file = settings.ca_file,
                  .largest_answer = largest_mail});
    // The wait for each of the server's replies, the farewell included, which libcurl says outside any
    // transfer.
    curl.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(settings.timeout_s));
    if (settings.tls == MailSecurity::starttls) {
        curl.set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
}

/// Runs a transfer that may connect.
CURLcode perform(CurlHandle& curl, const Settings::MailServer& settings, TlsWarnings& tls_warnings) {
    const CURLcode result = curl.perform();
    tls_warnings.note(result, {"el servidor de correo", "mail.ca_file", settings.ca_file});
    return result;
}

void set_credentials(CurlHandle& curl, const MailLogin& login) {
    curl.set(CURLOPT_USERNAME, login.user.c_str());
    curl.set(CURLOPT_PASSWORD, login.password.c_str());
}

void prepare_smtp(CurlHandle& curl, const Settings::MailServer& settings, const MailLogin& login) {
    prepare(curl, settings, smtp_for(settings.tls), settings.smtp_port, login.host);
    if (login.authenticate) {
        set_credentials(curl, login);
    }
}

/// libcurl calls it between the log-in and the request.
int note_login(void* logged_in, char* /*remote*/, char* /*local*/, int /*remote_port*/, int /*local_port*/) {
    *static_cast<bool*>(logged_in) = true;
    return CURL_PREREQFUNC_OK;
}

/// POP3 commands name a mail by a number that holds for one connection only. Left to itself, libcurl would
/// replace a lost connection in silence, and a number could then delete another mail. So only the listing
/// may connect, and it is made again after every failure.
class Pop3Session final : public MailboxSession {
public:
    Pop3Session(const Settings::MailServer& settings, MailLogin login, std::function<void()> while_waiting,
                std::function<bool()> stop_requested, TlsWarnings& tls_warnings)
        : settings_(settings),
          login_(std::move(login)),
          curl_(std::move(while_waiting), std::move(stop_requested)),
          tls_warnings_(tls_warnings) {}

    /// Only QUIT makes the server delete what the visit marked; without it, the server forgets that.
    ~Pop3Session() override {
        prepare_command("QUIT", "");
        curl_.say_goodbye();
    }
    Pop3Session(const Pop3Session&) = delete;
    Pop3Session& operator=(const Pop3Session&) = delete;

    bool connect() {
        mails_.clear();
        prepare_command("UIDL", "");
        if (perform(curl_, settings_, tls_warnings_) != CURLE_OK) {
            return false;
        }
        std::istringstream ids(curl_.take_answer());
        for (Entry mail; ids >> mail.number >> mail.id;) {
            mails_.push_back(mail);
        }
        // On the same connection, where the numbers still name the same mails.
        prepare_command("LIST", "");
        curl_.reuse_only();
        if (curl_.perform() != CURLE_OK) {
            mails_.clear();
            return false;
        }
        std::istringstream sizes(curl_.take_answer());
        for (Entry listed; sizes >> listed.number >> listed.size;) {
            const auto mail = std::ranges::find(mails_, listed.number, &Entry::number);
            if (mail != mails_.end()) {
                mail->size = listed.size;
            }
        }
        return true;
    }

    [[nodiscard]] bool connected() const override { return connected_; }

    std::vector<std::string> list() override {
        std::vector<std::string> ids;
        std::ranges::transform(mails_, std::back_inserter(ids), &Entry::id);
        return ids;
    }

    std::size_t size(const std::string& id) override {
        const auto mail = std::ranges::find(mails_, id, &Entry::id);
        return mail != mails_.end() ? mail->size : 0;
    }

    /// A server ends a mail with a line of its own and keeps the connection, but libcurl takes a hang-up for
    /// the end as well. So a mail counts only when the connection is still there after it.
    std::optional<std::string> receive(const std::string& id) override {
        auto mail = run("RETR", id);
        return mail && command("NOOP", "") ? mail : std::nullopt;
    }
    // The headers and no line of the body: "TOP 3 0".
    std::optional<std::string> headers(const std::string& id) override { return run("TOP", id, "%200"); }
    bool remove(const std::string& id) override { return run("DELE", id).has_value(); }

private:
    struct Entry {
        int number = 0;
        std::string id;
        std::size_t size = 0;
    };

    void prepare_command(const char* command, std::string_view argument) {
        prepare(curl_, settings_, pop3_for(settings_.tls), settings_.pop3_port, login_.host, argument);
        set_credentials(curl_, login_);
        curl_.set(CURLOPT_CUSTOMREQUEST, command);
    }

    /// `arguments` follow the mail's number in the URL, and so are encoded.
    std::optional<std::string> run(const std::string& name, const std::string& id,
                                   std::string_view arguments = "") {
        const auto mail = std::ranges::find(mails_, id, &Entry::id);
        if (mail == mails_.end()) {
            return std::nullopt;
        }
        return command(name, std::to_string(mail->number).append(arguments));
    }

    /// On the connection of the listing, which is made again when the command fails.
    std::optional<std::string> command(const std::string& name, const std::string& argument) {
        prepare_command(name.c_str(), argument);
        curl_.set(CURLOPT_NOBODY, name == "DELE" || name == "NOOP" ? 1L : 0L);
        curl_.reuse_only();
        if (curl_.perform() == CURLE_OK) {
            return curl_.take_answer();
        }
        connected_ = connect();
        return std::nullopt;
    }

    const Settings::MailServer& settings_;
    MailLogin login_;
    CurlHandle curl_;
    TlsWarnings& tls_warnings_;
    std::vector<Entry> mails_;
    bool connected_ = true;  // a session that can't connect is never handed out
};

}  // namespace

CurlMail::CurlMail(const Settings::MailServer& settings, std::function<void()> while_waiting,
                   std::function<void(std::string_view)> warn, std::function<bool()> stop_requested)
    : settings_(settings),
      while_waiting_(std::move(while_waiting)),
      tls_warnings_(std::make_unique<TlsWarnings>(std::move(warn))),
      stop_requested_(std::move(stop_requested)) {}

CurlMail::~CurlMail() = default;

Delivery CurlMail::send(const MailLogin& login, const std::string& from, const std::string& to,
                        std::string_view raw) {
    CurlList recipients;
    recipients.add(to);
    bool logged_in = false;

    CurlHandle curl(while_waiting_, stop_requested_);
    prepare_smtp(curl, settings_, login);
    curl.set(CURLOPT_PREREQFUNCTION, note_login);
    curl.set(CURLOPT_PREREQDATA, &logged_in);
    curl.set(CURLOPT_MAIL_FROM, from.c_str());
    curl.set(CURLOPT_MAIL_RCPT, recipients.get());
    curl.upload(raw);
    const CURLcode result = perform(curl, settings_, *tls_warnings_);

    prepare_smtp(curl, settings_, login);
    curl.set(CURLOPT_CUSTOMREQUEST, "QUIT");
    curl.say_goodbye();
    if (result == CURLE_OK) {
        return Delivery::sent;
    }
    return logged_in ? Delivery::failed : Delivery::login_failed;
}

std::unique_ptr<MailboxSession> CurlMail::open_mailbox(const MailLogin& login) {
    auto session =
        std::make_unique<Pop3Session>(settings_, login, while_waiting_, stop_requested_, *tls_warnings_);
    return session->connect() ? std::move(session) : nullptr;
}

}  // namespace demonio
