#pragma once

#include <functional>

#include "platform/mail.h"
#include "platform/settings.h"

namespace demonio {

/// Mail through libcurl. Unless the settings say "none", nothing is sent, the password least of all, before
/// TLS is up and the server's certificate is verified. The POP3 server must know the UIDL command, and TOP
/// for `headers`.
class CurlMail final : public Mail {
public:
    /// `settings` must outlive it. `while_waiting` is called often during every operation.
    explicit CurlMail(const Settings::MailServer& settings, std::function<void()> while_waiting = {})
        : settings_(settings), while_waiting_(std::move(while_waiting)) {}

    Delivery send(const MailLogin& login, const std::string& from, const std::string& to,
                  std::string_view raw) override;
    std::unique_ptr<MailboxSession> open_mailbox(const MailLogin& login) override;

private:
    const Settings::MailServer& settings_;
    std::function<void()> while_waiting_;
};

}  // namespace demonio
