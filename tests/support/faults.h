// The outside world wrapped so that one chosen operation fails.
#pragma once

#include "platform/context.h"
#include "platform/disk_files.h"
#include "platform/fatal_error.h"

namespace demonio {

// What happens at the chosen operation. The first two look the same to the caller, who gets an
// empty result either way; they differ in whether the real operation ran.
enum class Failure {
    error,        // the operation fails without effect
    lost_answer,  // it takes effect, and reports a failure all the same
    crash,        // the program dies on the spot
};

/// No std::exception, so that nothing in the program can catch it.
struct Crash {};

/// Counts the file operations, commits and network calls, and fails the one whose turn it is.
class Faults {
public:
    // `turn` counts from 1: with 3, two operations pass and the third fails. With 0 none is
    // failed.
    Faults(Failure failure, int turn) : failure_(failure), left_(turn) {}

    /// Gives the result of `operation`; a failure is that result's empty value.
    template <typename Operation>
    auto pass(std::string_view name, const Operation& operation) -> decltype(operation()) {
        // The count goes on below zero after the failure, so one object strikes once and later
        // operations pass, which lets a test watch the recovery.
        if (--left_ != 0) {
            return operation();
        }
        // Noted before the throw, so that the test can still read it after a crash.
        struck = name;
        if (failure_ == Failure::crash) {
            throw Crash();
        }
        if (failure_ == Failure::lost_answer) {
            std::ignore = operation();
        }
        // The empty value depends on the operation: false, an empty text or list, no optional, or
        // a null pointer.
        return {};
    }

    // The next operation takes the count to -1, past the value that strikes.
    void disarm() { left_ = 0; }

    std::string struck;  // the operation that was failed; empty until then

private:
    Failure failure_;
    int left_;
};

// Counts the calls that list, read or change files. Questions about existence and paths go
// straight through and use up no turn.
class FaultyFiles final : public Files {
public:
    FaultyFiles(Files& real, Faults& faults) : real_(real), faults_(faults) {}

    bool exists(std::string_view file) override { return real_.exists(file); }
    bool folder_exists(std::string_view folder) override { return real_.folder_exists(folder); }
    std::filesystem::path host_path(std::string_view path) override { return real_.host_path(path); }
    std::string failure() const override { return real_.failure(); }

    bool make_folder(std::string_view folder) override {
        // A folder that is already there is no operation, so it takes no turn.
        return real_.folder_exists(folder) || pass("make", folder, [&] { return real_.make_folder(folder); });
    }
    std::vector<FileEntry> list(std::string_view folder, std::string_view pattern) override {
        return pass("list", folder, [&] { return real_.list(folder, pattern); });
    }
    std::optional<std::string> read(std::string_view file) override {
        return pass("read", file, [&] { return real_.read(file); });
    }
    bool write(std::string_view file, std::string_view bytes) override {
        try {
            return pass("write", file, [&] { return real_.write(file, bytes); });
        } catch (const Crash&) {  // which leaves half a draft behind
            // Goes to the real files directly, so it is not counted. Of 11 bytes, the first 5 are
            // written under the draft's name, and the file itself is left as it was. The crash
            // then continues on its way.
            std::ignore = real_.write(folder_of(file) + DiskFiles::draft_name(file_name_of(file)),
                                      bytes.substr(0, bytes.size() / 2));
            throw;
        }
    }
    bool move(std::string_view from, std::string_view to) override {
        return pass("move", from, [&] { return real_.move(from, to); });
    }
    bool remove(std::string_view file) override {
        return pass("remove", file, [&] { return real_.remove(file); });
    }

private:
    // Adds the path to the name, so that `struck` reads like "move" followed by the file that was
    // being moved.
    template <typename Operation>
    auto pass(std::string name, std::string_view path, const Operation& operation) -> decltype(operation()) {
        return faults_.pass(name.append(" ").append(path), operation);
    }

    Files& real_;
    Faults& faults_;
};

// Only commits are counted; statements run on the real store without taking a turn.
class FaultyStore final : public DataStore {
public:
    FaultyStore(DataStore& real, Faults& faults) : real_(real), faults_(faults) {}

    void connect() override { real_.connect(); }
    void disconnect() override { real_.disconnect(); }
    Outcome run(Sql statement, const Parameters& parameters, OnLock on_lock,
                const RowHandler& on_row) override {
        return real_.run(statement, parameters, on_lock, on_row);
    }
    void commit() override {
        // A commit returns nothing, so the lambda adds true to tell success from the empty value.
        // After a lost answer the data is committed and the caller still gets the fatal error. A
        // crash skips this block, and with it the disconnection.
        if (!faults_.pass("commit", [this] { return real_.commit(), true; })) {
            real_.disconnect();
            throw FatalError("Commit failed. Aborting.");
        }
    }

private:
    DataStore& real_;
    Faults& faults_;
};

class FaultyWeb final : public WebService {
public:
    FaultyWeb(WebService& real, Faults& faults) : real_(real), faults_(faults) {}

    bool available() override { return real_.available(); }
    std::string callws(Server server, std::string_view wsurl, std::string_view soap_action,
                       std::string_view rut, std::string_view request) override {
        // The SOAP action is the name of the operation, and a failure gives an empty answer.
        return faults_.pass(soap_action,
                            [&] { return real_.callws(server, wsurl, soap_action, rut, request); });
    }
    HttpAnswer get(Server server, std::string_view url) override {
        return faults_.pass(url, [&] { return real_.get(server, url); });
    }

private:
    WebService& real_;
    Faults& faults_;
};

class FaultyMail final : public Mail {
public:
    FaultyMail(Mail& real, Faults& faults) : real_(real), faults_(faults) {}

    Delivery send(const MailLogin& login, const std::string& from, const std::string& to,
                  std::string_view raw) override {
        // Wrapped in an optional so that a failure is reported as `Delivery::failed`, whatever the
        // enumeration's zero value is.
        return faults_.pass("send to " + to, [&] { return std::optional(real_.send(login, from, to, raw)); })
            .value_or(Delivery::failed);
    }
    std::unique_ptr<MailboxSession> open_mailbox(const MailLogin& login) override {
        // A failed opening gives a null session, which is handed on as null and never wrapped.
        auto session = faults_.pass("open the mailbox", [&] { return real_.open_mailbox(login); });
        return session ? std::make_unique<Session>(std::move(session), faults_) : nullptr;
    }

private:
    // Holds deletions back until the visit ends. It shares the counter of the mail object, so
    // turns run on from opening the mailbox to the mails in it.
    class Session final : public MailboxSession {
    public:
        Session(std::unique_ptr<MailboxSession> real, Faults& faults)
            : real_(std::move(real)), faults_(faults) {}
        /// A server forgets the deletions of a visit that does not end in order.
        ~Session() override {
            for (const std::string& id : removed_) {
                // While an exception such as `Crash` unwinds the stack, nothing is deleted.
                // Otherwise the real session is still open here, as members are destroyed after
                // this body.
                std::ignore = std::uncaught_exceptions() == 0 && real_->remove(id);
            }
        }

        bool connected() const override { return real_->connected(); }
        std::vector<std::string> list() override { return real_->list(); }
        std::size_t size(const std::string& id) override { return real_->size(id); }
        std::optional<std::string> receive(const std::string& id) override {
            return faults_.pass("receive a mail", [&] { return real_->receive(id); });
        }
        std::optional<std::string> headers(const std::string& id) override {
            return faults_.pass("receive the headers of a mail", [&] { return real_->headers(id); });
        }
        bool remove(const std::string& id) override {
            // After a lost answer the id is recorded although the caller is told false, so the
            // mail is deleted at the end. After an error it is not recorded and the mail stays.
            return faults_.pass("delete a mail", [&] { return removed_.push_back(id), true; });
        }

    private:
        std::unique_ptr<MailboxSession> real_;
        Faults& faults_;
        std::vector<std::string> removed_;
    };

    Mail& real_;
    Faults& faults_;
};

}  // namespace demonio
