#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace demonio::standin {

struct MailAccount {
    std::string address;  ///< logs in by the whole address, or by the part before the "@"
    std::string password;
};

struct MailboxOptions {
    int smtp_port = 0;  ///< 0 takes any free one
    int pop3_port = 0;
    std::vector<MailAccount> accounts;
    std::function<void(const std::string&)> log;  ///< gets one line an event, never two at a time
};

/// A minimal SMTP and POP3 server on 127.0.0.1, without TLS. Whoever has logged in can send to any address.
/// Mail is kept in memory for each address, whatever its letter case. Any thread may call any member.
class Mailbox {
public:
    /// Listens when it returns. Throws std::runtime_error when a port can't be used.
    explicit Mailbox(const MailboxOptions& options = {});
    ~Mailbox();

    [[nodiscard]] int smtp_port() const;
    [[nodiscard]] int pop3_port() const;

    /// Stores a mail, headers and body, as it is.
    void deliver(const std::string& address, const std::string& raw);
    /// The mails that wait for the address, oldest first.
    [[nodiscard]] std::vector<std::string> mails(const std::string& address) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace demonio::standin
