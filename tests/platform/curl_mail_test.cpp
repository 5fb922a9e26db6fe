/*
 * Checks CurlMail's sending and its mailbox sessions against running servers, once directly and
 * once through links that slow, stall, cut or withhold the traffic. Both fixtures build it from a
 * settings object and a stop callback that reads their members, so a test changes a port, a limit
 * or the stop between calls and expects the next call to obey. Mail is sent, a session is opened,
 * `list` gives the ids, and `receive` or `remove` takes them; resetting the session ends the
 * visit, after which the deletions are checked. Measured times tell a stop from a time limit, so
 * the two are set well apart.
 */
#include "platform/curl_mail.h"

#include <functional>
#include <optional>
#include <thread>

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

    // `settings` and `stop_at` stand before `mail` because members are initialised in this order
    // and `mail` is built from them. With `stop_at` at its maximum no stop is ever requested; a
    // test moves it to a nearer time to request one.
    Settings::MailServer settings = real_mail_servers();
    std::chrono::steady_clock::time_point stop_at = std::chrono::steady_clock::time_point::max();
    CurlMail mail{settings, {}, {}, [this] { return std::chrono::steady_clock::now() >= stop_at; }};
    RealMailbox box;
};

TEST_F(RealMail, SendsReceivesAndDeletesUnderEitherKindOfTls) {
    std::string raw = "Subject: puntos\r\n\r\n";
    // SMTP and POP3 end a mail at a line with a single dot, so a sender doubles each leading dot
    // and a receiver removes one. The three lines cover a lone dot, a dot pair and a dot before
    // text; at 14 bytes a round they come to 140'000 bytes, which also puts dots at many places in
    // the transfer's buffers.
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
        // The server adds the line that says who logged in, so it counts in the size. The doubled
        // dots do not: size and text are both those of the mail as it was written.
        EXPECT_EQ(session->size(ids[0]), logged.size() + raw.size());
        EXPECT_TRUE(session->receive(ids[0]) == logged + raw);
        EXPECT_TRUE(session->remove(ids[0]));
        // A POP3 server carries out deletions when the session quits, so the session has to end
        // before the mailbox is looked at.
        session.reset();
        EXPECT_THAT(box.mails(), IsEmpty());
        EXPECT_THAT(mail.open_mailbox(box.login)->list(), IsEmpty());
    }
}

TEST_F(RealMail, TellsAFailedLogInFromARefusedMail) {
    EXPECT_EQ(mail.send(box.login, box.address, "unknown@example.test", "Subject: x\r\n\r\n"),
              Delivery::failed);

    // The refused recipient above came after a good login and gave `failed`; here the login itself
    // fails, and the mailbox does not open either.
    box.login.password = "wrong";
    EXPECT_EQ(send("Subject: x\r\n\r\n"), Delivery::login_failed);
    EXPECT_FALSE(mail.open_mailbox(box.login));

    // The password is still the wrong one, so the mail can only go out if no login is tried, which
    // the server's own header line confirms.
    box.login.authenticate = false;
    EXPECT_EQ(send("Subject: x\r\n\r\n"), Delivery::sent);
    EXPECT_THAT(box.mails(), ElementsAre(HasSubstr("X-Logged-In: no")));
}

// Only a failure at TLS is told; the caller acts on every failure alike.
TEST_F(RealMail, RefusesAServerThatItCannotTrustOrReach) {
    const TempFolder folder;
    const std::string elsewhere = make_certificate(folder, "elsewhere").string();
    const standin::Mailbox without_tls({.accounts = {{box.address, box.login.password}}});
    // Accepts a connection and reads what it is sent but never answers, so only the client's time
    // limit of one second, set in its case below, ends the attempt.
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
    // Each case pairs a server with the warning it must give. The first four fail at TLS: no
    // authority file, the wrong one under either kind of TLS, and a server that speaks no TLS. The
    // last two, a mute server and port 1, fail without reaching TLS, so their warning is empty and
    // none is expected.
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
        // Failing to connect counts as a failed login, not as a refused mail, because nothing was
        // said about the mail itself.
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
    // Asking for a mail that was just deleted is what provokes the failure. Once the first mail is
    // gone the third is number 2, so a session that went on using the old numbers would fetch the
    // fourth in its place below.
    EXPECT_FALSE(session->receive(ids[0]));
    EXPECT_EQ(session->receive(ids[2]), third);
    EXPECT_TRUE(session->remove(ids[1]));
    EXPECT_TRUE(session->remove(ids[3]));
    session.reset();

    // Just the third is left, so the deletion made before the failure counted as well as the two
    // made after it.
    EXPECT_THAT(mail.open_mailbox(box.login)->list(), ElementsAre(ids[2]));
}

TEST_F(RealMail, ATransferMayOutlastTheTimeLimitWhileItMakesProgress) {
    const std::string raw = long_mail();
    ASSERT_EQ(send(raw), Delivery::sent);
    // Kept because `settings.pop3_port` is about to name the first link, while the second link
    // must lead to the server and not to that one.
    const int server_port = settings.pop3_port;
    settings.timeout_s = 1;

    const standin::TcpServer steady = slow_link(server_port, 150'000);
    settings.pop3_port = steady.port();
    auto session = mail.open_mailbox(box.login);
    ASSERT_TRUE(session);
    const std::string id = session->list().at(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(session->receive(id), Optional(EndsWith(raw)));
    // The transfer took over 1.5 s under a limit of 1 s and still succeeded, so the limit cannot
    // be on the whole transfer.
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
    // At 6'000 bytes a second the 300 KB would take some 50 s. Bytes keep coming, yet the transfer
    // has to be given up within 10 s.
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

    // With a limit of ten minutes, a quick end can only come from the stop, one second from now.
    settings.timeout_s = 600;
    stop_at = std::chrono::steady_clock::now() + 1s;
    EXPECT_FALSE(session->receive(id));
    EXPECT_LT(std::chrono::steady_clock::now() - stop_at, 500ms);
    // After the trickle the session was still usable; after a stop it is over. `stop_at` now lies
    // in the past, so the stop stays requested and no new mailbox opens until it is moved away.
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

    // The part that arrived must not pass for the mail, so the result is empty and not a shortened
    // text.
    EXPECT_FALSE(session->receive(id));
    EXPECT_FALSE(session->connected());
}

/// The stand-in mailbox, without TLS, behind a link of the test's own that plays a server that misbehaves.
class MailThroughALink : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    /// Whether `done` comes true within 20 s.
    static bool eventually(const std::function<bool()>& done) {
        // `done` is asked before the clock is, so a condition that already holds returns at once.
        // Otherwise it is asked again every 10 ms.
        for (const auto end = Clock::now() + 20s; !done(); std::this_thread::sleep_for(10ms)) {
            if (Clock::now() > end) {
                return false;
            }
        }
        return true;
    }

    /// A stop that comes `after` the server has kept a QUIT unanswered, and notes when it came.
    void stop_after_quit(std::chrono::milliseconds after) {
        stop_when = [this, after] {
            // The time is noted at the first poll that sees the kept QUIT. Until then `quit_at` is
            // empty, and the `&&` below keeps it from being read.
            if (!quit_at && watch.quits_kept > 0) {
                quit_at = Clock::now();
            }
            return stop_once(quit_at && Clock::now() >= *quit_at + after);
        };
    }

    /// Once `now` is true, the stop stays requested; `stopped_at` is when it came.
    bool stop_once(bool now) {
        if (!stopped_at && now) {
            stopped_at = Clock::now();
        }
        return stopped_at.has_value();
    }

    const std::string address = "ana@example.test";
    const MailLogin login{.host = "127.0.0.1", .user = address, .password = "uno"};
    standin::Mailbox mailbox{{.accounts = {{address, "uno"}}}};
    LinkWatch watch;
    Settings::MailServer settings{.tls = MailSecurity::none, .timeout_s = 10};
    // `mail` calls this through the fixture, so a test can replace it at any time, even while a
    // session is open.
    std::function<bool()> stop_when = [] { return false; };
    std::optional<Clock::time_point> quit_at;
    std::optional<Clock::time_point> stopped_at;
    CurlMail mail{settings, {}, {}, [this] { return stop_when(); }};
};

// A server takes a mail at its end-of-data line, which must never follow a part of it.
TEST_F(MailThroughALink, AStopWhileAMailIsSentLeavesTheServerNothingAndTheNextSendGivesItWhole) {
    const standin::TcpServer slow = slowly_reading_link(mailbox.smtp_port(), 500'000, watch);
    settings.smtp_port = slow.port();
    settings.timeout_s = 600;
    std::string raw = "Subject: grande\r\n\r\n";
    // The shift binds tighter than the comparison, so the bound is 6 x 1'048'576 = 6'291'456
    // bytes. The stop at 300'000 carried bytes therefore falls early in the mail.
    while (raw.size() < 6 << 20) {  // more than the link's buffer and the system's hold
        raw += std::string(76, 'x') + "\r\n";
    }
    stop_when = [this] { return stop_once(watch.carried >= 300'000); };

    EXPECT_EQ(mail.send(login, address, address, raw), Delivery::failed);
    ASSERT_TRUE(stopped_at);
    EXPECT_LT(Clock::now() - *stopped_at, 2s);
    // The link must have seen the connection end first; before that, an empty mailbox could merely
    // mean that the server was not done yet.
    ASSERT_TRUE(eventually([this] { return watch.ended == 1; }));
    EXPECT_EQ(mailbox.mails(address).size(), 0);  // sizes only: a mail of megabytes is no message

    stop_when = [] { return false; };
    EXPECT_EQ(mail.send(login, address, address, raw), Delivery::sent);
    const std::vector<std::string> taken = mailbox.mails(address);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(taken[0] == raw) << taken[0].size() << " bytes of " << raw.size();
}

// Without QUIT the server forgets the visit's deletions; the record of kept mails makes them again.
TEST_F(MailThroughALink, AStopEndsAMailboxSessionWithoutWaitingForAnAnswerToQuit) {
    mailbox.deliver(address, "Subject: uno\r\n\r\nuno\r\n");
    const standin::TcpServer silent = silent_after_quit_link(mailbox.pop3_port(), watch);
    settings.pop3_port = silent.port();

    auto session = mail.open_mailbox(login);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->remove(session->list().at(0)));
    stop_after_quit(500ms);
    session.reset();
    ASSERT_TRUE(stopped_at);
    // The time limit is 10 s, so ending within a second of the stop shows that the stop ended the
    // wait.
    EXPECT_LT(Clock::now() - *stopped_at, 1s);

    // Once a stop was requested, the session ends without a word.
    stop_when = [] { return false; };
    // The mail can be listed and removed again because the first QUIT never reached the server.
    // This time the stop is already requested when the session ends, so the count of kept QUITs
    // stays at 1.
    session = mail.open_mailbox(login);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->remove(session->list().at(0)));
    stop_when = [] { return true; };
    const auto start = Clock::now();
    session.reset();
    EXPECT_LT(Clock::now() - start, 1s);

    ASSERT_TRUE(eventually([this] { return watch.ended == 2; }));
    EXPECT_EQ(watch.quits_kept, 1);
    EXPECT_THAT(mailbox.mails(address), SizeIs(1));
}

TEST_F(MailThroughALink, AStopEndsTheWaitForAnAnswerToQuitOnceTheServerHasTakenTheMail) {
    const standin::TcpServer silent = silent_after_quit_link(mailbox.smtp_port(), watch);
    settings.smtp_port = silent.port();
    stop_after_quit(500ms);

    // The server accepted the mail before QUIT, so the stop does not turn the result into a
    // failure; a caller told otherwise might send a second copy.
    EXPECT_EQ(mail.send(login, address, address, "Subject: x\r\n\r\nuno\r\n"), Delivery::sent);
    ASSERT_TRUE(stopped_at);
    EXPECT_LT(Clock::now() - *stopped_at, 1s);
    EXPECT_THAT(mailbox.mails(address), ElementsAre("Subject: x\r\n\r\nuno\r\n"));
}

}  // namespace
}  // namespace demonio
