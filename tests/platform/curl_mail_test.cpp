#include "platform/curl_mail.h"

#include <gmock/gmock.h>

#include "standin/mailbox.h"
#include "standin/tcp_server.h"
#include "support/real_mail.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class RealMail : public ::testing::Test {
protected:
    Delivery send(const std::string& raw) { return mail.send(box.login, box.address, box.address, raw); }

    Settings::MailServer settings = real_mail_servers();
    CurlMail mail{settings};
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

TEST_F(RealMail, RefusesAServerThatItCannotTrustOrReach) {
    const standin::Mailbox without_tls({.accounts = {{box.address, box.login.password}}});
    const standin::TcpServer mute(0, [](standin::Connection& client) {
        while (client.read_line()) {
        }
    });
    const Settings::MailServer unknown_certificate{settings.smtp_port, settings.pop3_port};
    for (const Settings::MailServer& server :
         {unknown_certificate,
          {without_tls.smtp_port(), without_tls.pop3_port()},
          {.smtp_port = mute.port(), .pop3_port = mute.port(), .timeout_s = 1},
          {1, 1}}) {
        settings = server;
        EXPECT_EQ(send("Subject: x\r\n\r\n"), Delivery::login_failed) << server.smtp_port;
        EXPECT_FALSE(mail.open_mailbox(box.login)) << server.pop3_port;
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

}  // namespace
}  // namespace demonio
