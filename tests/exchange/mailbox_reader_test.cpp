/*
 * Sweeps a mailbox with pdaemdgi8 and checks what remains in the mailbox, in the folder and in the
 * messages shown to the person. The box sends mails to itself; the sweep saves their attachments
 * in EFACTUR\RECIBIDS, and pdaemdgi6 then turns the envelopes among them into M_ and ME_ answers.
 * Tests that need both steps call pass(), which runs them in that order on the watched context and
 * then moves the clock on. The plain context shares the folder, clock and settings, but goes
 * around the watcher's counter and failures. Age decides whether many of the mails may go, so the
 * clock's day is part of each expectation.
 */
#include "exchange/mailbox_reader.h"

#include <fmt/core.h>

#include "base/text.h"
#include "exchange/drafts.h"
#include "exchange/received_envelopes.h"
#include "platform/mime.h"
#include "sandbox/supplier.h"
#include "standin/mailbox.h"
#include "support/faults.h"
#include "support/links.h"
#include "support/trader.h"

namespace demonio {
namespace {

using namespace ::testing;
using namespace std::chrono_literals;
using std::chrono::steady_clock;

/// Counts the downloads, fails those of the mails that contain "UNLUCKY" and the deletions when told to, and
/// calls a mail huge when its subject says so.
struct WatchedMail final : Mail {
    // Wraps a session of the real mailbox and refers back to the WatchedMail that opened it, so
    // that the count goes on from one session to the next. The owner has to outlive the sessions
    // it hands out.
    struct Session final : MailboxSession {
        Session(WatchedMail& mail, std::unique_ptr<MailboxSession> session)
            : owner(mail), real(std::move(session)) {}
        bool connected() const override { return real->connected(); }
        std::vector<std::string> list() override { return real->list(); }
        // Reports one byte more than the limit for a "huge" mail, which lets a small mail try the
        // size rule without 100 MB going over the wire.
        std::size_t size(const std::string& id) override {
            return contains(headers(id).value_or(""), "Subject: huge") ? largest_mail + 1 : real->size(id);
        }
        std::optional<std::string> receive(const std::string& id) override {
            // Counted before the fetch, so a download that fails counts as well.
            ++owner.downloads;
            const auto raw = real->receive(id);
            // A real failure passes through unchanged, since the empty text in its place contains
            // no "UNLUCKY". A mail failed on purpose stays on the server and in the list.
            return contains(raw.value_or(""), "UNLUCKY") ? std::nullopt : raw;
        }
        std::optional<std::string> headers(const std::string& id) override { return real->headers(id); }
        // With deletes off, the && stops before the real session is asked, so the mail stays in
        // the mailbox and the caller sees a refused deletion.
        bool remove(const std::string& id) override { return owner.deletes && real->remove(id); }

        WatchedMail& owner;
        std::unique_ptr<MailboxSession> real;
    };

    explicit WatchedMail(Mail& mail) : real(mail) {}
    Delivery send(const MailLogin& login, const std::string& from, const std::string& to,
                  std::string_view raw) override {
        return real.send(login, from, to, raw);
    }
    std::unique_ptr<MailboxSession> open_mailbox(const MailLogin& login) override {
        auto session = real.open_mailbox(login);
        // A failed login has to reach the caller as null. A Session around a null pointer would
        // look like an open mailbox and break at its first call.
        return session ? std::make_unique<Session>(*this, std::move(session)) : nullptr;
    }

    Mail& real;
    int downloads = 0;
    bool deletes = true;
};

// Builds a multipart mail with a short text and the given attachments. The hour matters: 23:30 at
// -0300 is 02:30 of the next day in UTC, so a mail of the 10th would pass for one of the 11th if
// its day were taken in UTC.
std::string mail_of(const std::string& subject, int day_of_march,
                    const std::vector<Attachment>& attachments = {},
                    const std::string& sender = "ventas@example.test") {
    std::string raw = fmt::format(
        "From: {}\nSubject: {}\nDate: {} Mar 2025 23:30:00 -0300\n"
        "Content-Type: multipart/mixed; boundary=b\n\n--b\n\nHola\n",
        sender, subject, day_of_march);
    for (const auto& [name, bytes] : attachments) {
        raw += fmt::format("--b\nContent-Disposition: attachment; filename=\"{}\"\n\n{}\n", name, bytes);
    }
    // Converting at the end, rather than line by line, also turns the line breaks inside the
    // attachments into CRLF.
    return strt(raw + "--b--\n", "\n", crlf);
}

/// At least `size` bytes of lines, as an attachment that makes a mail long.
std::string filler(std::size_t size) {
    std::string lines;
    // Whole lines of 78 bytes are added until the size is reached, so the result may run over by
    // up to 77 bytes: filler(300'000) gives 3,847 lines, or 300,066 bytes.
    while (lines.size() < size) {
        lines += std::string(77, 'x') + '\n';
    }
    return lines;
}

class MailboxReader : public Test, public Trader {
protected:
    // Sends from the box to itself through the unwatched mail object, so an arrival leaves the
    // watcher's counter alone.
    void arrive(const std::string& raw) {
        ASSERT_EQ(mail.send(box.login, box.address, box.address, raw), Delivery::sent);
    }

    // Gives the subjects sorted by byte, so that expectations do not depend on the order of the
    // mailbox. Each mail has to carry a "Subject: " line: without one, find() gives npos, and
    // adding 9 wraps round to a place near the start of the text.
    std::vector<std::string> subjects_left() const {
        std::vector<std::string> subjects;
        for (const std::string& raw : box.mails()) {
            const std::size_t start = raw.find("Subject: ") + 9;
            subjects.push_back(raw.substr(start, raw.find_first_of("\r\n", start) - start));
        }
        std::ranges::sort(subjects);
        return subjects;
    }
    std::vector<std::string> received() { return names_in("EFACTUR\\RECIBIDS"); }
    // The underscore in the prefix keeps the two kinds of answer apart: "M_" does not count the
    // files that start with "ME_".
    std::size_t answers(const std::string& prefix) { return files.list("EFACTUR", prefix + "*.xml").size(); }
    // Sweeps first and answers second, so an envelope that arrives is answered within the same
    // pass. The minute afterwards gives the next pass a later time.
    void pass() {
        pdaemdgi8(watched);
        pdaemdgi6(watched);
        clock.sleep(std::chrono::minutes(1));
    }

    const std::string envelope = sandbox::supplier_envelope(ruc, clock).toxml();
    // Declared before the context that is built with it, since members are initialised in the
    // order of their declaration.
    WatchedMail watcher{mail};
    Context watched{settings, host, clock, person, store, files, web, watcher, context._xCryptoPub};
};

// One sweep over each reason to stay or go, with the clock on 12 March. Only pdaemdgi8 runs, so
// the saved envelopes are still in RECIBIDS when they are counted.
TEST_F(MailboxReader, SavesEveryAttachmentAndDeletesWhatIsSpentOrOld) {
    arrive(mail_of("envelope", 12, {{"SOB_1.XML", "1"}, {"a.pdf", "2"}}));
    arrive(mail_of("answer", 12, {{"m_1.xml", "3"}}));
    arrive(mail_of("memo", 12, {{"memo.txt", "4"}}));
    arrive(mail_of("bounce", 12, {{"b.txt", "5"}}, "PostMaster@example.test"));
    arrive(mail_of("second", 12, {{"c.pdf", "6"}, {"sob_2.xml", "7"}}));
    arrive(mail_of("yesterday", 11));
    arrive(mail_of("old", 10));
    arrive(mail_of("old file", 10, {{"d.pdf", "8"}}));
    arrive("Subject: undated\r\n\r\nHola\r\n");

    EXPECT_EQ(pdaemdgi8(context), MailboxResult::done);

    EXPECT_THAT(received(), ElementsAre("SOB_1.XML", "a.pdf", "b.txt", "c.pdf", "d.pdf", "m_1.xml",
                                        "memo.txt", "sob_2.xml"));
    // Of the mails of the 12th, those expected to go have a first attachment named sob... or m...,
    // in either case, or come from the postmaster. "second" stays although it holds an envelope,
    // because c.pdf comes first. Mails of the 10th go, the one of the 11th stays, and the undated
    // one is not treated as old.
    EXPECT_THAT(subjects_left(), ElementsAre("second", "undated", "yesterday"));
    EXPECT_THAT(person.statuses, ElementsAre("El Demonio está Consultando Bandeja de Entrada"));
    EXPECT_EQ(person.status_line, "");
}

TEST_F(MailboxReader, TheSandboxSupplierSendsAValidSignedEnvelope) {
    arrive(sandbox::supplier_mail(ruc, box.address, clock));

    pass();

    const std::string filed =
        readstringfromfile(files, std::string("EFACTUR\\ACEPTADS\\") + sandbox::supplier_envelope_name);
    // Each check gives an empty text when it has no complaint, so joining them tests both at once
    // and a failure prints what they found.
    EXPECT_EQ(
        standin::check_schema(filed, "EnvioCFE_entreEmpresas.xsd") + standin::check_signature(filed, "CFE"),
        "");
}

// The mail starts with a.pdf and is of the current day, so it outlasts its own processing and the
// next sweep meets it again.
TEST_F(MailboxReader, AMailThatStaysIsDownloadedAndAnsweredOnceAndForgottenWhenItGoes) {
    const std::string raw = mail_of("stays", 12, {{"a.pdf", "x"}, {"sob.xml", envelope}});
    arrive(raw);
    pass();
    pass();
    EXPECT_EQ(watcher.downloads, 1);
    EXPECT_EQ(answers("M_"), 1);

    // The same text sent twice makes two mails, and the second is answered too: what is remembered
    // is the mail and not its contents.
    arrive(raw);
    pass();
    EXPECT_EQ(answers("M_"), 2);

    // On the 14th the mails of the 12th are two days old, which is when they may go.
    clock.set("2025-03-14 00:00:00");
    pass();
    pass();
    EXPECT_THAT(box.mails(), IsEmpty());
    // Two M_ and two ME_ answers make the four. As each name has to start with M, a .casilla
    // record in this listing would fail the test.
    EXPECT_THAT(names_in("EFACTUR"), AllOf(SizeIs(4), Each(StartsWith("M"))));
}

// The first sweep saves mail 1, cannot delete it and stops before mail 2, hence a single file in
// RECIBIDS. The next pass answers mail 1 while deletions still fail. Once they work, mail 2 gets
// its turn, and a total of two answers shows that mail 1 was not answered again.
TEST_F(MailboxReader, AFailedDeletionEndsTheSweepAndRepeatsNoAnswer) {
    arrive(mail_of("1", 12, {{"sob1.xml", envelope}}));
    arrive(mail_of("2", 12, {{"sob2.xml", envelope}}));
    watcher.deletes = false;
    EXPECT_EQ(pdaemdgi8(watched), MailboxResult::not_deleted);
    EXPECT_THAT(received(), SizeIs(1));
    pass();

    watcher.deletes = true;
    pass();
    EXPECT_EQ(answers("M_"), 2);
    EXPECT_THAT(box.mails(), IsEmpty());
}

TEST_F(MailboxReader, EnvelopesOfOneNameAreAllAnsweredAndAllKept) {
    // Changing the number 4711 makes envelopes with different contents, which therefore cannot be
    // taken for copies of one another.
    const auto version = [this](const char* number) { return strt(envelope, "4711", number); };
    arrive(mail_of("two", 12, {{"sob.xml", version("1")}, {"SOB.XML", version("2")}}));
    pass();
    arrive(mail_of("later", 12, {{"sob.xml", version("3")}}));
    pass();

    EXPECT_EQ(answers("ME_"), 3);
    // sob.xml and SOB.XML count as the same name, so the second gets ~2. The third arrives after
    // the others have been filed, so its number has to take account of what ACEPTADS already
    // holds.
    EXPECT_THAT(names_in("EFACTUR\\ACEPTADS"), ElementsAre("sob.xml", "sob~2.xml", "sob~3.xml"));
}

// Sends 200 attachments of one name with 100 different contents, each content twice. Equal
// contents share a file, so 100 files are expected.
TEST_F(MailboxReader, NamesakesInOneMailCostAFewFileOperationsEach) {
    constexpr int count = 100;
    std::vector<Attachment> attachments;
    for (int i = 0; i < 2 * count; ++i) {
        attachments.push_back({"a.pdf", std::to_string(i % count)});
    }
    arrive(mail_of("namesakes", 12, attachments));
    // The fault is set for operation 500 and serves here as a limit: if nothing was struck, the
    // sweep took fewer than 500 file operations, or under 2.5 for each attachment. Trying ~2, ~3
    // and so on from the start for each namesake would need thousands.
    Faults faults(Failure::error, 5 * count);
    FaultyFiles counted(files, faults);
    Context limited{settings, host, clock, person, store, counted, web, mail};

    pdaemdgi8(limited);

    EXPECT_EQ(faults.struck, "");
    EXPECT_THAT(received(), SizeIs(count));
}

// Sends names that try to climb out of the folder, name a device, are empty, look like a draft or
// are too long for a file system, and expects one file in RECIBIDS for each. Each attachment holds
// its own name as text, so two names that are cleaned to the same one still differ in contents.
TEST_F(MailboxReader, HostileMailsStayInsideTheFolderAndStopNothing) {
    arrive(
        "Subject: broken\r\nDate: 1 Mar 2025 10:00:00 -0300\r\nContent-Type: multipart/mixed\r\n\r\nsob\r\n");
    arrive(mail_of("UNLUCKY", 1, {{"sob_0.xml", "0"}}));
    const std::vector<std::string> names{
        "../../udemorv.toml",         "..\\\\m_1.xml",      "/tmp/c:x",           "..", "NUL.xml", "",
        "=?utf-8?Q?a=0Ab=2F..=2Fz?=", ".1_2_sob.xml.draft", std::string(300, 'x')};
    for (const std::string& name : names) {
        arrive(mail_of("hostile", 1, {{name, name}}));
    }
    arrive(mail_of("good", 12, {{"sob.xml", envelope}}));
    // Listed before the pass, so that a file written outside EFACTUR shows up as a difference
    // afterwards.
    const auto working_folder = names_in(".");

    pass();

    EXPECT_THAT(received(), SizeIs(names.size() + 1));  // and the text of the broken one
    EXPECT_EQ(names_in("."), working_folder);
    EXPECT_EQ(answers("M_"), 1);
    // Its date is as old as that of the hostile mails, which are gone. It stays because it could
    // not be downloaded, and so nothing of it was saved.
    EXPECT_THAT(subjects_left(), ElementsAre("UNLUCKY"));
    EXPECT_TRUE(person.saw("El Demonio está Consultando Bandeja de Entrada .."));
    EXPECT_TRUE(person.saw("El Demonio está Limpiando la Bandeja de Entrada ..."));
    EXPECT_TRUE(
        person.saw("Un correo de 1 KB, de ventas@example.test, del 01/03/25, no se pudo descargar y "
                   "queda en la Bandeja de Entrada"));
}

// The four texts cannot be parsed: three are multipart without a boundary and one nests 60
// messages. The nested one has its date in a Received line alone, and still leaves at once as an
// old mail, like the first.
TEST_F(MailboxReader, AMailThatCannotBeReadIsKeptWholeAndLeavesLikeASavedOne) {
    const std::vector<std::string> unreadable{
        "Subject: sin limite\r\nDate: 1 Mar 2025 10:00:00 -0300\r\nContent-Type: "
        "multipart/mixed\r\n\r\nsob\r\n",
        "Subject: profundo\r\nReceived: by a; 1 Mar 2025 10:00:00 -0300\r\n" +
            strt(std::string(60, '*'), "*", "Content-Type: message/rfc822\r\n\r\n") + "hola\r\n",
        "Subject: sin fecha\r\nContent-Type: multipart/mixed\r\n\r\nsob\r\n",
        "Subject: futuro\r\nDate: 1 Jan 2199 00:00:00 +0000\r\nContent-Type: multipart/mixed\r\n\r\nsob\r\n"};
    for (const std::string& raw : unreadable) {
        arrive(raw);
    }
    arrive(mail_of("good", 12, {{"sob.xml", envelope}}));
    arrive("Subject: futuro legible\r\nDate: 1 Jan 2199 00:00:00 +0000\r\n\r\nHola\r\n");

    pass();

    EXPECT_THAT(subjects_left(), ElementsAre("futuro", "futuro legible", "sin fecha"));
    EXPECT_EQ(answers("M_"), 1);
    const auto kept = files.list("EFACTUR\\RECIBIDS", "correo_ilegible_*.eml");
    std::vector<std::string> texts;
    for (const FileEntry& file : kept) {
        texts.push_back(readstringfromfile(files, "EFACTUR\\RECIBIDS\\" + file.name));
        EXPECT_TRUE(person.saw("Correo ilegible guardado en RECIBIDS como " + file.name));
    }
    // The end of each file is compared, which leaves room for headers that the server puts before
    // the text that was sent.
    EXPECT_THAT(texts, UnorderedElementsAre(EndsWith(unreadable[0]), EndsWith(unreadable[1]),
                                            EndsWith(unreadable[2]), EndsWith(unreadable[3])));

    // Those without a date, or with one in the future, count from the day on which they were kept, and are
    // not downloaded again.
    const int downloads = watcher.downloads;
    // The day counts and not the hours: kept on the 12th, these mails are still there at 23:59 on
    // the 13th and go at 00:00 on the 14th.
    clock.set("2025-03-13 23:59:00");
    pass();
    EXPECT_THAT(subjects_left(), ElementsAre("futuro", "futuro legible", "sin fecha"));
    clock.set("2025-03-14 00:00:00");
    pass();
    EXPECT_THAT(box.mails(), IsEmpty());
    EXPECT_EQ(watcher.downloads, downloads);
    // Deleting the mails takes nothing from the folder, where the saved texts remain.
    EXPECT_THAT(files.list("EFACTUR\\RECIBIDS", "*.eml"), SizeIs(4));
}

// The clock set ahead on the day of keeping, or a record written before the dates of headers were capped.
TEST_F(MailboxReader, AKeptDayLaterThanTodayCountsAsTodayAndIsRecordedSo) {
    arrive("Subject: ilegible\r\nContent-Type: multipart/mixed\r\n\r\nsob\r\n");
    arrive("Subject: legible\r\n\r\nHola\r\n");
    pass();
    std::string record = readstringfromfile(files, "EFACTUR\\.casilla");
    const std::string today = pdgidate(clock.today());
    // The record has a line for each of the two mails, and the replacement below moves the day in
    // it to 2198.
    ASSERT_EQ(std::ranges::count(record, '\n'), 2);
    ASSERT_TRUE(writefilefromstring(files, "EFACTUR\\.casilla", strt(record, today, "2198-12-31")));

    pass();
    // The pass has to bring the future day back to today, which makes the record equal to the
    // first one again. Left as it was, the day would keep both mails in the mailbox until the end
    // of 2198.
    EXPECT_EQ(readstringfromfile(files, "EFACTUR\\.casilla"), record);
    clock.sleep(std::chrono::days(2));
    pass();
    EXPECT_THAT(box.mails(), IsEmpty());
}

// Two ways in which the expected name is already taken. A file with other contents holds the
// first; a folder blocks the second during one pass and is then replaced by such a file. Both
// texts have to end under the ~2 name, and the person must be told that name and not the first
// choice.
TEST_F(MailboxReader, TheLineNamesTheFileThatHoldsTheTextOfAnUnreadableMail) {
    const std::string broken =
        "Subject: roto\r\nDate: 1 Mar 2025 10:00:00 -0300\r\nContent-Type: multipart/mixed\r\n\r\nsob\r\n";
    const std::vector<std::string> texts{broken, broken + "otra vez\r\n"};
    for (const std::string& text : texts) {
        arrive(text);
    }
    std::vector<std::string> names;
    for (const std::string& id : mail.open_mailbox(box.login)->list()) {
        // The name comes from host, user and mail id, so the test can work it out and occupy it
        // before the sweep runs.
        names.push_back("correo_ilegible_" + fingerprint(box.login.host + '\n' + box.login.user + '\n' + id) +
                        ".eml");
    }
    const auto inbox = folder.path() / "EFACTUR/RECIBIDS";
    // As a server that reuses ids, or a restore of the folder, leaves them.
    folder.put("EFACTUR/RECIBIDS/" + names.at(0), "otro");
    std::filesystem::create_directory(inbox / names.at(1));  // the text stays a draft for now

    pass();
    std::filesystem::remove(inbox / names[1]);
    folder.put("EFACTUR/RECIBIDS/" + names[1], "otro");
    pass();

    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string kept = numbered_name(names[index], 2);
        EXPECT_TRUE(person.saw("Correo ilegible guardado en RECIBIDS como " + kept)) << kept;
        EXPECT_FALSE(person.saw("como " + names[index])) << names[index];
        EXPECT_THAT(readstringfromfile(files, "EFACTUR\\RECIBIDS\\" + kept), EndsWith(texts[index]));
    }
    EXPECT_THAT(box.mails(), IsEmpty());
}

// A stop while a mail comes in over a link that trickles it.
TEST_F(MailboxReader, AStopEndsTheSweepAndLeavesTheMailThatWasComingInForTheNextStart) {
    arrive(mail_of("first", 12, {{"sob1.xml", envelope}}));
    arrive(mail_of("second", 12, {{"sob2.xml", envelope}, {"a.pdf", filler(300'000)}}));
    // The link is built towards the port in the settings, so it has to exist before that port is
    // replaced by its own.
    const standin::TcpServer trickling = trickling_link(settings.mail.pop3_port, 100'000);
    settings.mail.pop3_port = trickling.port();
    // Far longer than the test, so that the stop and not a timeout is what ends the download.
    settings.mail.timeout_s = 600;
    const auto stop_at = steady_clock::now() + 1s;
    CurlMail closing_mail(settings.mail, {}, {},
                          [&] { return person.stop = person.stop || steady_clock::now() >= stop_at; });
    Context closing{settings, host, clock, person, store, files, web, closing_mail, context._xCryptoPub};

    pdaemdgi8(closing);

    EXPECT_LT(steady_clock::now() - stop_at, 1s);
    EXPECT_THAT(received(), ElementsAre("sob1.xml"));
    EXPECT_EQ(std::ranges::count(readstringfromfile(files, "EFACTUR\\.casilla"), '\n'), 1);
    // A stop is no lost connection, so no warning may follow the first status. The single line in
    // the record belongs to the mail that came in whole.
    EXPECT_THAT(person.statuses, ElementsAre("El Demonio está Consultando Bandeja de Entrada"));

    person.stop = false;
    settings.mail = real_mail_servers();
    pass();
    EXPECT_THAT(box.mails(), IsEmpty());
    EXPECT_THAT(received(), ElementsAre("a.pdf"));
    EXPECT_EQ(answers("M_"), 2);
}

// Each mail carries over 50,000 bytes of filler, more than the 30,000 given to the link, so not
// even the first comes in whole.
TEST_F(MailboxReader, ALostConnectionEndsTheSweepWithOneWarningAndTheMailsWait) {
    for (const std::string number : {"1", "2", "3"}) {
        arrive(mail_of(number, 12, {{"sob" + number + ".xml", envelope}, {"a.pdf", filler(50'000)}}));
    }
    const standin::TcpServer breaking = breaking_link(settings.mail.pop3_port, 30'000);
    settings.mail.pop3_port = breaking.port();

    // The same result as for a refused login also covers a connection that is lost during the
    // sweep.
    EXPECT_EQ(pdaemdgi8(context), MailboxResult::login_failed);

    EXPECT_THAT(
        person.statuses,
        ElementsAre("El Demonio está Consultando Bandeja de Entrada",
                    "Se perdió la conexión con la Bandeja de Entrada; los correos que quedan se leerán "
                    "en la próxima pasada"));
    // The part that did arrive must not be saved, or a truncated mail would pass for a received
    // one.
    EXPECT_THAT(received(), IsEmpty());
    settings.mail = real_mail_servers();
    pass();
    EXPECT_THAT(box.mails(), IsEmpty());
    EXPECT_EQ(answers("M_"), 3);
}

TEST_F(MailboxReader, OnlyAMailAboveTheLargestSizeStays) {
    arrive(mail_of("huge", 1, {{"sob.xml", envelope}}));
    arrive(mail_of("good", 12, {{"sob.xml", envelope}}));

    pass();
    pass();

    EXPECT_THAT(subjects_left(), ElementsAre("huge"));
    EXPECT_EQ(watcher.downloads, 1);
    EXPECT_EQ(answers("M_"), 1);
    // The size is rounded up: one byte above 100 MB reads as 101 MB, so the message does not say
    // that 100 MB exceeds 100. The mail stays although it is old, and is judged by its size before
    // any download.
    EXPECT_TRUE(
        person.saw("Un correo de 101 MB, de ventas@example.test, del 01/03/25, supera los 100 MB "
                   "admitidos y queda en la Bandeja de Entrada"));
}

// The mail is old and starts with an envelope, two reasons to delete it, so its presence after
// each failure shows that the failure held the deletion back.
TEST_F(MailboxReader, NoMailIsDeletedWhileTheMailboxOrTheFolderFails) {
    arrive(mail_of("old invoice", 1, {{"sob.xml", envelope}, {"big.pdf", "x"}}));

    set_account("sin arroba");
    EXPECT_EQ(pdaemdgi8(context), MailboxResult::no_account);
    set_account(box.address, "wrong");
    EXPECT_EQ(pdaemdgi8(context), MailboxResult::login_failed);
    set_account(box.address);
    settings.mail.pop3_port = 1;
    EXPECT_EQ(pdaemdgi8(context), MailboxResult::login_failed);
    settings.mail = real_mail_servers();

    const auto inbox = folder.path() / "EFACTUR/RECIBIDS";
    std::filesystem::remove(inbox);
    pass();
    EXPECT_TRUE(
        person.saw("No se pudo guardar un correo recibido: no existe; queda en la Bandeja de Entrada"));
    std::filesystem::create_directories(inbox / "big.pdf");  // now only the second attachment finds no place
    pass();
    pass();
    EXPECT_THAT(box.mails(), SizeIs(1));

    std::filesystem::remove(inbox / "big.pdf");
    pass();
    EXPECT_THAT(box.mails(), IsEmpty());
    EXPECT_THAT(received(), ElementsAre("big.pdf"));
    // Several passes took up the same mail while big.pdf had no place, yet its envelope is
    // answered once.
    EXPECT_EQ(answers("M_"), 1);
}

TEST_F(MailboxReader, WhatWasWrittenOfAMailIsKeptWhenSomebodyElseDeletesIt) {
    arrive(mail_of("half saved", 12, {{"sob.xml", envelope}}));
    ASSERT_TRUE(files.make_folder("EFACTUR\\.casilla"));  // in the way of the record
    pass();
    // Until the record can be written the envelope is not passed on, since a later sweep could not
    // tell that it had been dealt with.
    EXPECT_EQ(answers("M_"), 0);
    auto webmail = mail.open_mailbox(box.login);
    ASSERT_TRUE(webmail->remove(webmail->list().at(0)));
    // A POP3 server carries out deletions when the session ends, so the session has to be closed
    // before the next pass.
    webmail.reset();

    pass();

    // With the mail gone, the copy in the folder is the last one. It is answered although the
    // folder named .casilla is still in the way.
    EXPECT_EQ(answers("M_"), 1);
}

// For each kind of failure, strikes the first operation, then the second and so on, with a new
// mail each time, until a turn goes by with nothing struck. Files pile up over all the turns, so
// the counts are compared with the running total in sent.
TEST_F(MailboxReader, WhateverFailsAnEnvelopeGetsExactlyOneWholeAnswer) {
    standin::Mailbox quick({.accounts = {{box.address, box.login.password}}});
    settings.mail = {quick.smtp_port(), quick.pop3_port(), MailSecurity::none};
    std::size_t sent = 0;
    for (const Failure failure : {Failure::error, Failure::lost_answer, Failure::crash}) {
        for (int turn = 1;; ++turn) {
            quick.deliver(box.address, mail_of("", 1, {{fmt::format("sob{}.xml", ++sent), envelope}}));
            // Files and mail share one Faults object, so the turn counts the operations of both in
            // the order in which they happen.
            Faults faults(failure, turn);
            FaultyFiles faulty_files(files, faults);
            FaultyMail faulty_mail(mail, faults);
            Context faulty{settings,           host, clock, person, store, faulty_files, web, faulty_mail,
                           context._xCryptoPub};
            try {
                pdaemdgi8(faulty);
                pdaemdgi6(faulty);
            } catch (const Crash&) {
                pdaemdgi6(context);  // as after a restart with the mail server down
            }
            SCOPED_TRACE(faults.struck);
            // Holds even straight after a failure: an envelope is filed in ACEPTADS before its
            // answer appears, so answers cannot outnumber filed envelopes.
            ASSERT_LE(answers("M_"), names_in("EFACTUR\\ACEPTADS").size());

            pass();
            ASSERT_THAT(
                std::vector({answers("M_"), answers("ME_"), files.list("EFACTUR", "*sob*").size() / 2}),
                Each(sent));
            ASSERT_THAT(received(), IsEmpty());
            ASSERT_THAT(quick.mails(box.address), IsEmpty());
            if (faults.struck.empty()) {
                break;
            }
        }
    }
    // Guards against a loop that ends too early: more than 45 mails over three kinds of failure
    // means over 15 turns for each on average.
    EXPECT_GT(sent, 45);
}

}  // namespace
}  // namespace demonio
