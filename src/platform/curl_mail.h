#pragma once

#include <functional>
#include <memory>

#include "platform/mail.h"
#include "platform/settings.h"

namespace demonio {

class TlsWarnings;

/// Mail through libcurl. Unless the settings say "none", nothing is sent, the password least of all, before
/// TLS is up and the server's certificate is verified. The POP3 server must know the UIDL command, and TOP
/// for `headers`. A transfer that fails at TLS also gives a warning, since to its caller it is only a
/// failure.
class CurlMail final : public Mail {
public:
    /// `settings` must outlive it. `while_waiting` and `stop_requested` are called often during every
    /// operation, and `warn` with the text of each warning. Once a stop is requested, the operation under way
    /// fails, and so does every other; but a mail whose last byte has gone out waits for the server's answer,
    /// which may be that it took it. A mailbox session then ends without QUIT, and a wait for the answer to
    /// QUIT ends at once.
    explicit CurlMail(const Settings::MailServer& settings, std::function<void()> while_waiting = {},
                      std::function<void(std::string_view)> warn = {},
                      std::function<bool()> stop_requested = {});
    ~CurlMail() override;

    Delivery send(const MailLogin& login, const std::string& from, const std::string& to,
                  std::string_view raw) override;
    std::unique_ptr<MailboxSession> open_mailbox(const MailLogin& login) override;

private:
    const Settings::MailServer& settings_;
    std::function<void()> while_waiting_;
    std::unique_ptr<TlsWarnings> tls_warnings_;
    std::function<bool()> stop_requested_;
};

}  // namespace demonio
