/*
 * Checks both directions of mail handling: compose_mail turns an OutgoingMail into raw text, and
 * parse_mail takes raw text apart into its attachments, sender and time of receipt. The first
 * tests feed a composed mail back to the parser, so that each side checks the other. The rest give
 * the parser handwritten mails, including malformed and hugely nested ones that it must refuse,
 * and check that receipt_of finds the time from the headers alone.
 */
#include "platform/mime.h"

#include <gmock/gmock.h>

#include "base/text.h"

namespace demonio {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::chrono::sys_days day = 2025y / 3 / 12;

// The attachment holds what transport tends to spoil: a line with a single dot, a line feed
// without carriage return, a byte that is not UTF-8 and a zero byte. The 13 is its length, needed
// because the literal would otherwise end at the zero. The names contain a comma and quotes, which
// have a meaning in an address header.
OutgoingMail sample() {
    return {.from = {"ALMACÉN S.A.", "nos@example.test"},
            .to = {"Peña, \"el\" cliente", "el@example.test"},
            .subject = "sob_1.xml",
            .text = "Envío",
            .attachments = {{"sob_ñ.xml", std::string("<a>\r\n.\n\xE9\0</a>", 13)}},
            .date = day + 13h};
}

std::string repeated(std::string_view text, std::size_t times) {
    // Builds a row of asterisks and replaces each by the text: "a," three times goes from *** to
    // a,a,a,.
    return strt(std::string(times, '*'), "*", text);
}

/// "name=bytes;" for each attachment, or "refused".
std::string attachments_of(std::string_view raw) {
    const auto mail = parse_mail(raw);
    if (!mail) {
        return "refused";
    }
    std::string listed;
    for (const auto& [name, bytes] : mail->attachments) {
        listed += name + "=" + bytes + ";";
    }
    return listed;
}

TEST(Mime, AComposedMailIsSevenBitAndCarriesItsFileByteForByte) {
    const std::string raw = compose_mail(sample()).value();

    EXPECT_TRUE(std::ranges::none_of(raw, [](unsigned char byte) { return byte == 0 || byte > 127; }));
    // With the CRLF pairs taken out, a line feed that remains would be a line with the wrong
    // ending.
    EXPECT_THAT(strt(raw, crlf, ""), Not(HasSubstr("\n")));
    EXPECT_THAT(raw, HasSubstr("Env=C3=ADo"));
    EXPECT_EQ(attachments_of(raw), "sob_ñ.xml=" + sample().attachments[0].bytes + ";");
    EXPECT_EQ(parse_mail(raw).value().sender_address, "nos@example.test");
    // The mail has no Received header yet, so its Date stands in for the time of receipt.
    EXPECT_EQ(parse_mail(raw).value().received, day + 13h);
}

TEST(Mime, NoTextAddsAHeaderOrARecipient) {
    OutgoingMail mail = sample();
    // The line break would start a new header if it were copied as it is. Texts like these are
    // still sent, in a form without the break, whereas the addresses below make compose_mail
    // return nothing.
    mail.from.name = mail.to.name = mail.subject = mail.attachments[0].name = "x\r\nBcc: spy@example.test";
    EXPECT_THAT(compose_mail(mail).value(), Not(HasSubstr("\nBcc")));

    for (const char* address :
         {"a@b\r\nBcc: spy", "a@b>\nRCPT TO:<spy", "a@b,spy@c", "a@b spy", "nobody", ""}) {
        mail.to.address = address;
        EXPECT_FALSE(compose_mail(mail)) << address;
    }
}

TEST(Mime, FindsAttachmentsHoweverTheyArePacked) {
    const std::string mixed = "Content-Type: multipart/mixed; boundary=b\n\n";
    // 2,000 messages, one inside the other. A parser that went down a level for each would be at
    // the mercy of the sender, so the mail has to be refused.
    const std::string too_deep = repeated("Content-Type: message/rfc822\n\n", 2000);
    // In an address list, a name with a colon opens a group, so this is 200,000 groups, one within
    // the other. The cases put it in From, and in the Cc of an inner message written with odd case
    // and a blank before the colon.
    const std::string groups_in_groups = repeated("a:\n ", 200'000);
    // An empty result means a readable mail without attachments, which is not the same as refused.
    // File names are converted to UTF-8, but contents keep their bytes: =F1 gives ñ in the name
    // and \xF1 in the content. An XML part without a name still counts. A list of 2,000 recipients
    // is read, one of 20,000 entries is refused.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Subject: hola\n\nSolo texto", ""},
        {"Content-Type: text/xml; name=a.xml\n\n<a/>", "a.xml=<a/>;"},
        {"Content-Type: text/xml\n\n<a/>", "=<a/>;"},
        {"Content-Type: text/plain; charset=iso-8859-1; name=\"=?iso-8859-1?Q?a=F1o.xml?=\"\n"
         "Content-Transfer-Encoding: quoted-printable\n\n=F1=\nu",
         "año.xml=\xF1u;"},
        {"Content-Disposition: attachment; filename*0*=utf-8''a%C3%B1; filename*1=o.xml\n"
         "Content-Transfer-Encoding: BASE64\n\nPGEv\nPg==\n",
         "año.xml=<a/>;"},
        {"Content-Type: text/xml; name=u\nContent-Transfer-Encoding: x-uuencode\n\nbegin 644 "
         "u\n#0V%T\n`\nend\n",
         "u=Cat;"},
        {mixed + "--b\nContent-Type: multipart/alternative; boundary=c\n\n--c\n\nhola\n--c\n"
                 "Content-Type: text/html\n\nhola\n--c--\n"
                 "--b\nContent-Type: message/rfc822\n\nContent-Type: text/xml; name=1\n\nuno\n"
                 "--b\nContent-Type: text/xml; name=2\n\ndos\n--b--\n",
         "1=uno;2=dos;"},
        {"", "refused"},
        {"\x01 no es un correo", "refused"},
        {mixed + "--other\nContent-Type: text/xml; name=a.xml\n\n<a/>\n--other--\n", "refused"},
        {too_deep + "Content-Type: text/xml; name=a.xml\n\n<a/>", "refused"},
        {"From: " + groups_in_groups + "\n\nhola", "refused"},
        {"Content-Type: message/rfc822\n\ncC : " + groups_in_groups + "\n\nhola", "refused"},
        {"To: " + repeated("a,", 20'000) + "\n\nhola", "refused"},
        {"To: " + repeated("Cliente <cliente@example.test>,\n ", 2000) + "\n\nhola", ""},
    };
    for (const auto& [raw, expected] : cases) {
        // Some of these mails run to hundreds of thousands of bytes, so a failure prints just the
        // beginning.
        EXPECT_EQ(attachments_of(raw), expected) << raw.substr(0, 200);
    }
}

TEST(Mime, AMailWasReceivedWhenItsNewestReceivedHeaderSaysSo) {
    const auto received = [](const std::string& headers) { return receipt_of(headers + "\nhola\n"); };
    const std::string date = "Date: Wed, 12 Mar 2025 01:00:00 +0000\n";

    // Each server adds its Received header on top, so the first is the newest: 05:00 at -0300 is
    // 08:00 UTC. The semicolon inside the parentheses belongs to a comment and must not be taken
    // for the one before the date.
    EXPECT_EQ(received("Received: from a (x; y) by b;\n Wed, 12 Mar 2025 05:00:00 -0300 (UYT)\n"
                       "Received: by a; Wed, 12 Mar 2025 02:00:00 +0000\n" +
                       date),
              day + 8h);
    // A Received header without a date gives way to the Date header. An unreadable date, or one as
    // far off as the year 9999, counts as none.
    EXPECT_EQ(received("Received: by a\n" + date), day + 1h);
    EXPECT_EQ(received("Date: ayer\n"), std::nullopt);
    EXPECT_EQ(received("Date: 1 Jan 9999 00:00:00 +0000\n"), std::nullopt);

    // Only the mail's own headers count, and they count even when its body cannot be read.
    EXPECT_EQ(received("Subject: x\n\n" + date), std::nullopt);
    // A multipart type without a boundary makes the body unreadable.
    const std::string unreadable = date + "Content-Type: multipart/mixed\n\nsin limite\n";
    EXPECT_EQ(parse_mail(unreadable), std::nullopt);
    EXPECT_EQ(receipt_of(unreadable), day + 1h);
}

}  // namespace
}  // namespace demonio
