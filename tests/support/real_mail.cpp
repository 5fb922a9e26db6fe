/*
 * Finds the test mail servers through environment variables and makes up a login that is a test's
 * own. Nothing is sent to a server here: the mailbox is only a name until mail arrives. `mails`
 * looks into the server's folders on disk, so it needs no POP3 session.
 */
#include "support/real_mail.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include <fmt/core.h>

namespace demonio {
namespace {

std::string server_fact(const char* variable) {
    const char* const value = std::getenv(variable);
    if (value == nullptr) {
        throw std::runtime_error("This test needs the mail servers: run it through scripts/with-servers");
    }
    return value;
}

}  // namespace

Settings::MailServer real_mail_servers(MailSecurity tls) {
    const bool implicit = tls == MailSecurity::implicit;
    return {.smtp_port = std::stoi(server_fact(implicit ? "TEST_SMTPS" : "TEST_SMTP")),
            .pop3_port = std::stoi(server_fact(implicit ? "TEST_POP3S" : "TEST_POP3")),
            .tls = tls,
            .ca_file = server_fact("TEST_MAIL_HOME") + "/server.pem"};
}

RealMailbox::RealMailbox(const std::string& name_prefix) {
    std::random_device random;
    // Two random numbers of eight hexadecimal digits each keep tests that run side by side apart.
    login = {"127.0.0.1", fmt::format("{}{:08x}{:08x}", name_prefix, random(), random()), "secreto"};
    address = login.user + "@example.test";
}

std::vector<std::string> RealMailbox::mails() const {
    const auto box = std::filesystem::path(server_fact("TEST_MAIL_HOME")) / "boxes" / login.user;
    std::vector<std::string> found;
    for (const char* folder : {"cur", "new"}) {
        // A mailbox without these folders yet counts as empty: with an error code the iterator
        // starts at its end instead of throwing.
        std::error_code absent;
        for (const auto& file : std::filesystem::directory_iterator(box / folder, absent)) {
            std::ifstream input(file.path(), std::ios::binary);
            // Reading up to a zero byte takes in the whole file, line breaks included, as long as
            // the mail holds no such byte.
            std::getline(input, found.emplace_back(), '\0');
        }
    }
    return found;
}

}  // namespace demonio
