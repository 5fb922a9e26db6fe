#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demonio {

struct MailLogin {
    std::string host;  // serves both SMTP and POP3
    std::string user;
    std::string password;
    bool authenticate = true;  // for sending; reading always logs in
};

enum class Delivery { sent, login_failed, failed };

/// The largest mail that is received, in bytes.
inline constexpr std::size_t largest_mail = 100 << 20;

/// One visit to the mailbox, which ends when the object is destroyed. A mail is named by the id that the
/// server keeps for it from one visit to the next.
class MailboxSession {
public:
    virtual ~MailboxSession() = default;

    /// False once the connection was lost and could not be made again, or a stop was requested; every
    /// operation then fails.
    [[nodiscard]] virtual bool connected() const = 0;
    /// The ids of the mails, oldest first.
    [[nodiscard]] virtual std::vector<std::string> list() = 0;
    /// The mail's size in bytes as the server gave it with the ids; 0 for an id that it did not give.
    [[nodiscard]] virtual std::size_t size(const std::string& id) = 0;
    /// The whole mail, headers and body, or nothing; nothing for a mail above `largest_mail`. After a failure
    /// the other mails can still be asked for.
    [[nodiscard]] virtual std::optional<std::string> receive(const std::string& id) = 0;
    /// The mail's headers alone, or nothing.
    [[nodiscard]] virtual std::optional<std::string> headers(const std::string& id) = 0;
    /// Takes effect when the visit ends, and not at all when the connection breaks, or a stop ends the visit,
    /// before that.
    [[nodiscard]] virtual bool remove(const std::string& id) = 0;
};

/// SMTP and POP3. No operation throws. Each fails once it has waited too long without progress, or has moved
/// less than 1 KB a second for as long.
class Mail {
public:
    virtual ~Mail() = default;

    /// Logs in, hands over a mail made by `compose_mail`, and logs out. After `login_failed`, which includes
    /// a server out of reach, nothing has been sent; after a failure, the server has kept nothing of the mail
    /// unless it had all of it.
    [[nodiscard]] virtual Delivery send(const MailLogin& login, const std::string& from,
                                        const std::string& to, std::string_view raw) = 0;
    /// Null when the log-in fails or the mailbox cannot be listed.
    [[nodiscard]] virtual std::unique_ptr<MailboxSession> open_mailbox(const MailLogin& login) = 0;
};

}  // namespace demonio
