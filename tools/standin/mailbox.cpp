/*
 * Keeps mail in memory and serves it over two small line protocols. For each connection `converse`
 * reads a line, splits it into a command, and writes what the session object replies. An SMTP
 * session adds mail to the one shared store; a POP3 session copies an account's mail out of it at
 * log-in and works on that copy until QUIT. The store's mutex guards the mail and the log, while
 * the sessions' own state belongs to one connection and has no lock.
 */
#include "standin/mailbox.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include <fmt/core.h>

#include "standin/tcp_server.h"
#include "standin/text.h"

namespace demonio::standin {
namespace {

struct Mail {
    std::string uid;
    std::string raw;
};

/// The accounts and their mail, shared by all connections.
class Store {
public:
    explicit Store(MailboxOptions options) : options_(std::move(options)) {}

    /// The account's address; empty when the user or the password is wrong.
    std::string log_in(const std::string& user, const std::string& password) {
        // The accounts never change after construction, so they are read without the lock.
        for (const auto& account : options_.accounts) {
            const std::string address = lower_case(account.address);
            if ((address + "@").starts_with(lower_case(user) + "@") && password == account.password) {
                return address;
            }
        }
        const std::scoped_lock lock(mutex_);
        log("Acceso denegado a " + user);
        return {};
    }

    // Each call takes a new uid, so a mail sent to two recipients becomes two mails that are
    // deleted separately.
    void add(const std::string& address, const std::string& raw) {
        const std::scoped_lock lock(mutex_);
        mails_[lower_case(address)].push_back({std::to_string(next_uid_++), raw});
        log(fmt::format("Correo para {} ({} bytes)", address, raw.size()));
    }

    // Returns a copy, which the caller may change or move from. The lock is needed even to read,
    // since `[]` adds an empty entry for an address it doesn't know.
    std::vector<Mail> list(const std::string& address) {
        const std::scoped_lock lock(mutex_);
        return mails_[lower_case(address)];
    }

    // Unlike the other members it takes the address as it is, so it must be in lower case already,
    // as `log_in` returns it.
    void remove(const std::string& address, const std::string& uid) {
        const std::scoped_lock lock(mutex_);
        std::erase_if(mails_[address], [&](const Mail& mail) { return mail.uid == uid; });
        log(fmt::format("Correo de la casilla {} borrado", address));
    }

private:
    // The caller must hold `mutex_`, which is what keeps two lines from being logged at once. The
    // callback runs under that lock, so it must not call `deliver` or `mails`: the mutex is not
    // recursive.
    void log(const std::string& line) const {
        if (options_.log) {
            options_.log(line);
        }
    }

    const MailboxOptions options_;
    std::mutex mutex_;
    std::map<std::string, std::vector<Mail>> mails_;
    // Clients remember these ids, so a mailbox that is started again must not repeat them.
    long long next_uid_ = std::chrono::system_clock::now().time_since_epoch().count();
};

struct Command {
    std::string verb;  ///< in lower case
    std::string argument;
};

Command split(const std::string& line) {
    const auto blank = line.find(' ');
    return {lower_case(line.substr(0, blank)), blank == std::string::npos ? "" : line.substr(blank + 1)};
}

/// Greets, then gives each command the session's reply, up to and including that to QUIT.
template <typename Session>
void converse(Connection& connection, const std::string& greeting, Session session) {
    connection.write(greeting + "\r\n");
    while (const auto line = connection.read_line()) {
        const Command command = split(*line);
        // The session leaves out the last CR LF of its reply, even of one with several lines,
        // because it is added here.
        connection.write(session.reply(command) + "\r\n");
        if (command.verb == "quit") {
            return;
        }
    }
}

class SmtpSession {
public:
    SmtpSession(Store& store, Connection& connection) : store_(store), connection_(connection) {}

    std::string reply(const Command& command) {
        const auto& [verb, argument] = command;
        if (verb == "ehlo") {
            return "250-localhost\r\n250-8BITMIME\r\n250 AUTH PLAIN LOGIN";
        }
        if (verb == "auth") {
            // The argument is itself a word and a rest, the mechanism and an optional first
            // response, so it is split once more.
            return authenticate(split(argument));
        }
        if (verb == "quit") {
            return "221 Bye";
        }
        // The order of the tests is the rule: the commands above work without a log-in, and those
        // below need one.
        if (!logged_in_) {
            return "530 Authentication required";
        }
        if (verb == "mail" || verb == "rset") {
            // Both commands start a new mail, so the recipients of an unfinished one are dropped.
            // The sender is not kept.
            recipients_.clear();
            return "250 OK";
        }
        if (verb == "rcpt") {
            return add_recipient(argument);
        }
        if (verb == "data") {
            return recipients_.empty() ? "503 No recipient" : receive_mail();
        }
        return verb == "noop" ? "250 OK" : "502 Unknown command";
    }

private:
    std::string ask(std::string_view prompt) {
        connection_.write(fmt::format("334 {}\r\n", to_base64(prompt)));
        return from_base64(connection_.read_line().value_or(""));
    }

    std::string authenticate(const Command& mechanism) {
        const bool plain = mechanism.verb == "plain";
        if (!plain && mechanism.verb != "login") {
            return "504 Unknown mechanism";
        }
        std::string user =
            mechanism.argument.empty() ? ask(plain ? "" : "Username:") : from_base64(mechanism.argument);
        std::string password;
        // With "\0ana\0clave" the erase leaves "ana\0clave", the password is what follows the zero
        // byte, and the user is what precedes it. The password must be taken first, since cutting
        // the user discards it.
        if (plain) {  // identity, user and password, with a zero byte between them
            user.erase(0, user.find('\0') + 1);
            password = user.substr(user.find('\0') + 1);
            user = user.substr(0, user.find('\0'));
        } else {
            password = ask("Password:");
        }
        // A failed attempt also ends an earlier log-in.
        logged_in_ = !store_.log_in(user, password).empty();
        return logged_in_ ? "235 Welcome" : "535 Wrong user or password";
    }

    std::string add_recipient(const std::string& argument) {
        const auto open = argument.find('<');
        const auto close = argument.find('>', open);
        if (close == std::string::npos || close == open + 1) {
            return "501 No address";
        }
        recipients_.push_back(argument.substr(open + 1, close - open - 1));
        return "250 OK";
    }

    std::string receive_mail() {
        connection_.write("354 End with a dot on a line of its own\r\n");
        std::string raw;
        while (const auto line = connection_.read_line()) {
            if (*line == ".") {
                // The exchange empties the list, so the next DATA needs its own RCPT.
                for (const auto& recipient : std::exchange(recipients_, {})) {
                    store_.add(recipient, raw);
                }
                return "250 Delivered";
            }
            // The sender doubles a leading dot so that no text line looks like the end; one is
            // taken off here, and "..a" is stored as ".a".
            raw += line->substr(line->starts_with('.') ? 1 : 0) + "\r\n";
        }
        // The connection ended before the lone dot, so nothing was stored.
        return "451 The mail was cut short";
    }

    Store& store_;
    Connection& connection_;
    bool logged_in_ = false;
    std::vector<std::string> recipients_;
};

/// The lines of a mail as POP3 sends them: ended by CR LF, a leading dot doubled, and a last lone dot.
std::string dot_stuffed(std::string_view raw) {
    std::string lines;
    while (!raw.empty()) {
        std::string_view line = raw.substr(0, raw.find('\n'));
        // The last line may lack its LF; the minimum then keeps the cut within what is left.
        raw.remove_prefix(std::min(line.size() + 1, raw.size()));
        // Lines ending in LF alone and in CR LF come out the same, as `deliver` may have stored
        // either.
        line.remove_suffix(line.ends_with('\r') ? 1 : 0);
        lines += fmt::format("{}{}\r\n", line.starts_with('.') ? "." : "", line);
    }
    return lines + ".";
}

class Pop3Session {
public:
    explicit Pop3Session(Store& store) : store_(store) {}

    std::string reply(const Command& command) {
        const auto& [verb, argument] = command;
        if (verb == "capa") {
            return "+OK\r\nUSER\r\nUIDL\r\n.";
        }
        if (verb == "quit") {
            // Deletions reach the store only here, so a client that drops the connection without
            // QUIT loses no mail.
            for (const auto& uid : deleted_) {
                store_.remove(address_, uid);
            }
            return "+OK Bye";
        }
        if (address_.empty()) {
            return log_in(command);
        }
        if (verb == "stat") {
            return totals();
        }
        if ((verb == "list" || verb == "uidl") && argument.empty()) {
            std::string lines = "+OK\r\n";
            for (const auto& [number, mail] : mails_) {
                lines += entry(verb, number) + "\r\n";
            }
            return lines + ".";
        }
        if (verb == "list" || verb == "uidl" || verb == "retr" || verb == "dele") {
            return reply_on_mail(verb, to_number(argument));
        }
        return verb == "noop" ? "+OK" : "-ERR Unknown command";
    }

private:
    std::string log_in(const Command& command) {
        if (command.verb == "user") {
            user_ = command.argument;
            return "+OK";
        }
        if (command.verb != "pass") {
            return "-ERR Log in first";
        }
        address_ = store_.log_in(user_, command.argument);
        if (address_.empty()) {
            return "-ERR Wrong user or password";
        }
        // Numbers start at 1, in order of arrival. Mail that arrives later is not seen until the
        // next session.
        for (auto& mail : store_.list(address_)) {
            mails_.emplace(std::ssize(mails_) + 1, std::move(mail));
        }
        return "+OK Welcome";
    }

    [[nodiscard]] std::string totals() const {
        std::size_t bytes = 0;
        for (const auto& [number, mail] : mails_) {
            bytes += mail.raw.size();
        }
        return fmt::format("+OK {} {}", mails_.size(), bytes);
    }

    // The number must exist, or `at` throws.
    [[nodiscard]] std::string entry(const std::string& verb, long number) const {
        const Mail& mail = mails_.at(number);
        return fmt::format("{} {}", number, verb == "uidl" ? mail.uid : std::to_string(mail.raw.size()));
    }

    std::string reply_on_mail(const std::string& verb, long number) {
        if (!mails_.contains(number)) {
            return "-ERR No such mail";
        }
        if (verb == "retr") {
            return "+OK\r\n" + dot_stuffed(mails_[number].raw);
        }
        if (verb == "dele") {
            // The uid is read before the erase destroys the mail. The other mails keep their
            // numbers: after deleting 1 of 3, 2 and 3 remain.
            deleted_.push_back(mails_[number].uid);
            mails_.erase(number);
            return "+OK";
        }
        return "+OK " + entry(verb, number);
    }

    Store& store_;
    std::string user_;
    std::string address_;
    std::map<long, Mail> mails_;  ///< as they were at log-in, by number, less the deleted ones
    std::vector<std::string> deleted_;
};

}  // namespace

struct Mailbox::Impl {
    explicit Impl(const MailboxOptions& options)
        : store(options),
          smtp(options.smtp_port,
               [this](Connection& client) {
                   converse(client, "220 localhost ESMTP", SmtpSession(store, client));
               }),
          pop3(options.pop3_port,
               [this](Connection& client) { converse(client, "+OK POP3", Pop3Session(store)); }) {}

    // Declared before the servers, so that it is built before and destroyed after them, since
    // their callbacks use it.
    Store store;
    TcpServer smtp;
    TcpServer pop3;
};

Mailbox::Mailbox(const MailboxOptions& options) : impl_(std::make_unique<Impl>(options)) {}

// Defined here because destroying the pointer needs the complete `Impl`.
Mailbox::~Mailbox() = default;

int Mailbox::smtp_port() const {
    return impl_->smtp.port();
}

int Mailbox::pop3_port() const {
    return impl_->pop3.port();
}

void Mailbox::deliver(const std::string& address, const std::string& raw) {
    impl_->store.add(address, raw);
}

std::vector<std::string> Mailbox::mails(const std::string& address) const {
    std::vector<std::string> texts;
    for (auto& mail : impl_->store.list(address)) {
        texts.push_back(std::move(mail.raw));
    }
    return texts;
}

}  // namespace demonio::standin
