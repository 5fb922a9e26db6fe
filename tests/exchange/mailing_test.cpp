/*
 * Mails envelopes to clients with pdaemdgi5 and acknowledgements to suppliers with pdaemdgi7, and
 * checks the result, the mail that arrives and the rows that are updated. DGI is asked whether the
 * RUT is a receiver, since when and at which address; that answer goes into DEUDOR or ACREED and
 * decides where the mail goes. The fixture prepares one file for each direction and a second
 * mailbox, theirs, to receive them. The tests run once for each database.
 */
#include "exchange/mailing.h"

#include "platform/mime.h"
#include "support/trader.h"

namespace demonio {
namespace {

using namespace ::testing;

constexpr char rut[] = "215555550018";
constexpr char acknowledgement[] = "EFACTUR\\m_1_sob.xml";

class Mailing : public TestWithParam<Database>, public Trader {
protected:
    // Clients 1 and 2 share the RUT that DGI lists and client 3 has another, so a test can tell
    // whether an update reaches all the rows of that RUT and no others.
    Mailing() : Trader(GetParam()) {
        dgi.set_receiver(rut, {"2025-03-12", theirs.address});
        folder.put("EFACTUR/ENVIADS/sob_1.xml", "<sobre/>");
        folder.put("EFACTUR/m_1_sob.xml", "<ack/>");
        sql("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor) "
            "VALUES (1, 'UNO', '215555550018'), (2, 'DOS', '215555550018'), (3, 'OTRO', '210000000011');\n"
            "INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed) VALUES (1, 'MOLINO', '215555550018');");
    }

    std::pair<MailResult, MailResult> mail_both() {
        // The braces fix the order: the envelope is mailed before the acknowledgement. pdaemdgi5
        // takes a bare file name and pdaemdgi7 a path.
        return {pdaemdgi5(context, rut, "sob_1.xml"), pdaemdgi7(context, rut, acknowledgement)};
    }
    static auto both(MailResult result) { return std::pair(result, result); }
    // Lists the clients that carry the date 2025-03-12, one "number|address" to a line. Nothing
    // noted gives an empty text.
    std::string noted_clients() {
        return query("SELECT Nro_deudor, ClieMail2 FROM DEUDOR WHERE DeudFAElec = '2025-03-12' ORDER BY 1");
    }

    RealMailbox theirs;
};

TEST_P(Mailing, AnEnvelopeGoesToTheAddressThatDgiListsForTheClient) {
    EXPECT_EQ(pdaemdgi5(context, rut, "sob_1.xml"), MailResult::mailed);

    ASSERT_THAT(theirs.mails(),
                ElementsAre(AllOf(
                    HasSubstr("To: DOS <" + theirs.address + ">"), HasSubstr("<" + box.address + ">"),
                    ContainsRegex("X-Logged-In: " + box.login.user + "[^@]"), HasSubstr("Subject: sob_1.xml"),
                    HasSubstr("Env=C3=ADo de Sobre con CFE sob_1.xml"))));
    EXPECT_THAT(parse_mail(theirs.mails()[0]).value().attachments,
                ElementsAre(FieldsAre("sob_1.xml", "<sobre/>")));
    // One mail goes out, addressed to DOS, but both clients with this RUT get the date and the
    // address.
    EXPECT_EQ(noted_clients(), "1|" + theirs.address + "\n2|" + theirs.address);
    EXPECT_THAT(person.statuses, ElementsAre("El Demonio está enviando Sobre al Cliente DOS"));
    EXPECT_EQ(person.status_line, "");
}

TEST_P(Mailing, OnlyAnAcknowledgementTriesAgainWithTheWholeAddressAsUser) {
    // This mailbox accepts the whole address as user and refuses the short name, so the first
    // attempt fails for both kinds of mail.
    const RealMailbox strict("whole");
    set_account(strict.address);

    EXPECT_EQ(mail_both(), std::pair(MailResult::send_failed, MailResult::mailed));

    ASSERT_THAT(theirs.mails(),
                ElementsAre(AllOf(HasSubstr("To: MOLINO <"), HasSubstr("Subject: EFACTUR\\m_1_sob.xml"),
                                  HasSubstr("Acknowledgement de Sobre EFACTUR\\m_1_sob.xml"))));
    EXPECT_THAT(parse_mail(theirs.mails()[0]).value().attachments,
                ElementsAre(FieldsAre("m_1_sob.xml", "<ack/>")));
    EXPECT_EQ(query("SELECT ProvFAElec FROM ACREED"), "2025-03-12");
    EXPECT_TRUE(person.saw("El Demonio está enviando Acknowledgement al Proveedor MOLINO"));
}

// The mark is cut off before the address is used as sender, as the last check shows. One of the
// two makes the whole address the user, and with the other the mail goes out without a log-in.
TEST_P(Mailing, AMarkBeforeTheAddressChangesTheLogIn) {
    for (const char* mark : {"[", "] "}) {
        set_account(mark + box.address);
        EXPECT_EQ(pdaemdgi5(context, rut, "sob_1.xml"), MailResult::mailed);
    }
    EXPECT_THAT(theirs.mails(),
                UnorderedElementsAre(HasSubstr("X-Logged-In: " + box.address), HasSubstr("X-Logged-In: no")));
    EXPECT_THAT(theirs.mails(), Each(HasSubstr("<" + box.address + ">")));
}

TEST_P(Mailing, DgiDecidesWhoGetsMailAndItsSilenceIsNoRefusal) {
    EXPECT_EQ(pdaemdgi5(context, rut, "other.xml"), MailResult::file_missing);
    // Listed from the 13th, a day after the clock's date, so not yet a receiver.
    dgi.set_receiver(rut, {"2025-03-13", theirs.address});
    EXPECT_EQ(mail_both(), both(MailResult::not_a_receiver));
    dgi.set_receiver(rut, {"2025-03-12", ""});
    EXPECT_EQ(mail_both(), both(MailResult::no_address));
    dgi.unlist_receiver(rut);
    EXPECT_EQ(mail_both(), both(MailResult::not_a_receiver));
    for (const auto behaviour : {standin::Behaviour::silent, standin::Behaviour::faulting}) {
        dgi.set_behaviour(behaviour);
        // No answer and a fault are kept apart from a refusal: the result is dgi_silent and not
        // not_a_receiver, and no row is touched.
        EXPECT_EQ(mail_both(), both(MailResult::dgi_silent));
    }
    EXPECT_EQ(noted_clients(), "");
    EXPECT_THAT(theirs.mails(), IsEmpty());
}

TEST_P(Mailing, AMailThatCannotGoIsReportedAndTheRowsAreUpdatedAllTheSame) {
    set_account("sin arroba");
    EXPECT_EQ(mail_both(), both(MailResult::no_account));
    EXPECT_NE(noted_clients(), "");

    set_account(box.address, "wrong");
    EXPECT_EQ(mail_both(), both(MailResult::send_failed));

    set_account(box.address);
    dgi.set_receiver(rut, {"0001-01-01", theirs.address});  // earlier than SQL Server can store
    // The file does not exist. Here that counts as a failed sending, and the supplier's row is
    // updated all the same, whereas pdaemdgi5 reports file_missing.
    EXPECT_EQ(pdaemdgi7(context, rut, "EFACTUR\\m_gone.xml"), MailResult::send_failed);
    EXPECT_EQ(query("SELECT ProvFAElec FROM ACREED"), "1753-01-01");
    // An address with a line break could add a header of its own, here a Bcc to the box. The mail
    // is refused whole, so neither mailbox gets a copy.
    dgi.set_receiver(rut, {"2025-03-12", theirs.address + "\nBcc: " + box.address});
    EXPECT_EQ(mail_both(), both(MailResult::send_failed));

    EXPECT_THAT(theirs.mails(), IsEmpty());
    EXPECT_THAT(box.mails(), IsEmpty());
    EXPECT_EQ(person.status_line, "");
}

TEST_ON_BOTH_DATABASES(Mailing);

}  // namespace
}  // namespace demonio
