#include "platform/curl_mail.h"

#include <gmock/gmock.h>

#include "standin/mailbox.h"
#include "support/links.h"
#include "support/real_mail.h"
#include "support/temp_folder.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Optional;
using ::testing::SizeIs;

using namespace std::chrono_literals;

class RealMail : public ::testing::Test {
protected:
    Delivery send(const std::string& raw) { return mail.send(box.login, box.address, box.address, raw); }

    /// A mail of about 300 KB.
    std::string long_mail() {
        std::string raw = "Subject: lento\r\n\r\n";
        while (raw.size() < 300'000) {
            raw += std::string(78, 'x') + "\r\n";
        }
        return raw;
    }

    Settings::MailServer settings = real_mail_servers();
    std::chrono::steady_clock::time_point stop_at = std::chrono::steady_clock::time_point::max();
    CurlMail mail{settings, {}, {}, [this] { return std::chrono::steady_clock::now() >= stop_at; }};
    RealMailbox box;
};

TEST_F(RealMail, SendsReceivesAndDeletesUnderEitherKindOfTls) {
    std::string raw = "Subject: puntos\r\n\r\n";
    for (int line = 0; line < 10'000; ++line) {
        raw += ".\r\n..dos\r\n.x\r\n";
    }
    for (const MailSecurity tls : {MailSecurity::starttls, MailSecurity::implicit}) {
        settings = real_mail_servers(tls);
        ASSERT_EQ(send(raw), Delivery::sent);

        auto session = mail.open_mailbox(box.login);
        ASSERT_TRUE(session);
        const std::vector<std::string> ids = session->list();
        ASSERT_THAT(ids, SizeIs(1));
        const std::string logged = "X-Logged-In: " + box.login.user + "\r\n";
        EXPECT_EQ(session->headers(ids[0]), logged + "Subject: puntos\r\n\r\n");
        EXPECT_EQ(session->size(ids[0]), logged.size() + raw.size());
        EXPECT_TRUE(session->receive(ids[0]) == logged + raw);
        EXPECT_TRUE(session->remove(ids[0]));
        session.reset();
        EXPECT_THAT(box.mails(), IsEmpty());
        EXPECT_THAT(mail.open_mailbox(box.login)->list(), IsEmpty());
    }
}

TEST_F(RealMail, TellsAFailedLogInFromARefusedMail) {
    EXPECT_EQ(mail.send(box.login, box.address, "unknown@example.test", "Subject: x\r\n\r\n"),
              Delivery::failed);

    box.login.password = "wrong";
    EXPECT_EQ(send("Subject: x\r\n\r\n"), Delivery::login_failed);
    EXPECT_FALSE(mail.open_mailbox(box.login));

    box.login.authenticate = false;
    EXPECT_EQ(send("Subject: x\r\n\r\n"), Delivery::sent);
    EXPECT_THAT(box.mails(), ElementsAre(HasSubstr("X-Logged-In: no")));
}

// Only a failure at TLS is told; the caller acts on every failure alike.
TEST_F(RealMail, RefusesAServerThatItCannotTrustOrReach) {
    const TempFolder folder;
    const std::string elsewhere = make_certificate(folder, "elsewhere").string();
    const standin::Mailbox without_tls({.accounts = {{box.address, box.login.password}}});
    const standin::TcpServer mute(0, [](standin::Connection& client) {
        while (client.read_line()) {
        }
    });
    const auto distrusted = [](const std::string& authorities) {
        return "No es de confianza el certificado que presenta el servidor de correo: ninguna autoridad " +
               authorities + " lo respalda, o pertenece a otro servidor";
    };
    const std::string not_vouched_for = distrusted("de mail.ca_file (" + elsewhere + ")");
    const Settings::MailServer implicit = real_mail_servers(MailSecurity::implicit);
    const std::pair<Settings::MailServer, std::string> cases[] = {
        {{settings.smtp_port, settings.pop3_port}, distrusted("del sistema")},
        {{.smtp_port = settings.smtp_port, .pop3_port = settings.pop3_port, .ca_file = elsewhere},
         not_vouched_for},
        {{.smtp_port = implicit.smtp_port,
          .pop3_port = implicit.pop3_port,
          .tls = MailSecurity::implicit,
          .ca_file = elsewhere},
         not_vouched_for},
        {{without_tls.smtp_port(), without_tls.pop3_port()},
         "No se pudo establecer una conexión segura con el servidor de correo"},
        {{.smtp_port = mute.port(), .pop3_port = mute.port(), .timeout_s = 1}, ""},
        {{1, 1}, ""}};
    for (const auto& [server, warning] : cases) {
        std::vector<std::string> warnings;
        CurlMail refusing(server, {}, [&warnings](std::string_view text) { warnings.emplace_back(text); });
        EXPECT_EQ(refusing.send(box.login, box.address, box.address, "Subject: x\r\n\r\n"),
                  Delivery::login_failed)
            << server.smtp_port;
        EXPECT_FALSE(refusing.open_mailbox(box.login)) << server.pop3_port;
        // Told once, for the sending and the mailbox alike.
        EXPECT_EQ(warnings, warning.empty() ? std::vector<std::string>{} : std::vector{warning})
            << server.smtp_port;
    }
}

// A failed command ends the connection, and on the next one the server numbers the mails anew.
TEST_F(RealMail, AfterAFailureAnIdStillMeansTheSameMail) {
    for (const std::string body : {"1", "2", "3", "4"}) {
        ASSERT_EQ(send("Subject: x\r\n\r\n" + body + "\r\n"), Delivery::sent);
    }
    auto session = mail.open_mailbox(box.login);
    const std::vector<std::string> ids = session->list();
    const auto third = session->receive(ids.at(2));

    ASSERT_TRUE(session->remove(ids[0]));
    EXPECT_FALSE(session->receive(ids[0]));
    EXPECT_EQ(session->receive(ids[2]), third);
    EXPECT_TRUE(session->remove(ids[1]));
    EXPECT_TRUE(session->remove(ids[3]));
    session.reset();

    EXPECT_THAT(mail.open_mailbox(box.login)->list(), ElementsAre(ids[2]));
}

TEST_F(RealMail, ATransferMayOutlastTheTimeLimitWhileItMakesProgress) {
    const std::string raw = long_mail();
    ASSERT_EQ(send(raw), Delivery::sent);
    const int server_port = settings.pop3_port;
    settings.timeout_s = 1;

    const standin::TcpServer steady = slow_link(server_port, 150'000);
    settings.pop3_port = steady.port();
    auto session = mail.open_mailbox(box.login);
    ASSERT_TRUE(session);
    const std::string id = session->list().at(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(session->receive(id), Optional(EndsWith(raw)));
    EXPECT_GT(std::chrono::steady_clock::now() - start, 1500ms);

    const standin::TcpServer stalling = slow_link(server_port, 150'000, 100'000);
    settings.pop3_port = stalling.port();
    session = mail.open_mailbox(box.login);
    ASSERT_TRUE(session);
    const auto stall = std::chrono::steady_clock::now();
    EXPECT_FALSE(session->receive(id));
    EXPECT_LT(std::chrono::steady_clock::now() - stall, 3s);
}

TEST_F(RealMail, ATrickleFailsLikeAStallAndAStopEndsATransferAtOnce) {
    ASSERT_EQ(send(long_mail()), Delivery::sent);
    const standin::TcpServer trickling = trickling_link(settings.pop3_port, 6'000);
    settings.pop3_port = trickling.port();
    settings.timeout_s = 2;
    auto session = mail.open_mailbox(box.login);
    ASSERT_TRUE(session);
    const std::string id = session->list().at(0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session->receive(id));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(session->connected());

    settings.timeout_s = 600;
    stop_at = std::chrono::steady_clock::now() + 1s;
    EXPECT_FALSE(session->receive(id));
    EXPECT_LT(std::chrono::steady_clock::now() - stop_at, 500ms);
    EXPECT_FALSE(session->connected());
    EXPECT_FALSE(mail.open_mailbox(box.login));

    stop_at = std::chrono::steady_clock::time_point::max();
    settings = real_mail_servers();
    EXPECT_THAT(mail.open_mailbox(box.login)->list(), ElementsAre(id));
}

// As a server that goes away in the middle of a mail does.
TEST_F(RealMail, AMailCutShortByAHangUpIsNoMailAndASessionThatCannotConnectAgainEnds) {
    ASSERT_EQ(send(long_mail()), Delivery::sent);
    const standin::TcpServer breaking = breaking_link(settings.pop3_port, 20'000);
    settings.pop3_port = breaking.port();
    auto session = mail.open_mailbox(box.login);
    ASSERT_TRUE(session);
    const std::string id = session->list().at(0);

    EXPECT_FALSE(session->receive(id));
    EXPECT_FALSE(session->connected());
}

}  // namespace
}  // namespace demonio
