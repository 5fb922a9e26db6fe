// The Dovecot and aiosmtpd of scripts/with-servers, which tests/servers describes.
#pragma once

#include <string>
#include <vector>

#include "platform/mail.h"
#include "platform/settings.h"

namespace demonio {

/// Their ports and certificate. Throws when they are not running.
[[nodiscard]] Settings::MailServer real_mail_servers(MailSecurity tls = MailSecurity::starttls);

/// An empty mailbox on those servers, which no other test uses.
class RealMailbox {
public:
    explicit RealMailbox(const std::string& name_prefix = "box");

    /// What waits in it, read from the server's disk.
    [[nodiscard]] std::vector<std::string> mails() const;

    MailLogin login;
    std::string address;
};

}  // namespace demonio
