/*
 * Runs two whole companies against each other, with mail servers between them, to follow one
 * invoice from seller to buyer and its acknowledgements back. The passes must come in this order,
 * since each picks up what the last one left in a mailbox or a folder. Two failures are put in the
 * way: dead mail ports for the seller, then a wrong password for the buyer.
 */
#include "base/xml_text.h"
#include "daemon/pass_loop.h"
#include "support/documents.h"
#include "support/trader.h"

namespace demonio {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr char envelope_name[] = "sob_211234560019_20250312_1110000001.xml";

void run_one_pass(Trader& company) {
    company.person.on_wait = [&company](std::chrono::milliseconds time) {
        // The one-minute rest marks the end of a pass; other waits go by without a key.
        if (time == std::chrono::minutes(1)) {
            company.person.type("666");
        }
    };
    pdemorv(company.context);
}

/// The one acknowledgement of that kind that has come back, checked against its schema and by xmlsec.
std::string acknowledgement(Trader& seller, const std::string& prefix, const char* root, const char* schema) {
    const std::string folder = "EFACTUR\\RECIBIDS\\";
    // For "m_" the pattern is m_*_sob_..., which a name starting with "me_" cannot match.
    const auto found = seller.files.list(folder, prefix + "*_" + envelope_name);
    EXPECT_THAT(found, SizeIs(1)) << prefix;
    // at() throws on an empty list, so a missing file ends the test here.
    const std::string text = readstringfromfile(seller.files, folder + found.at(0).name);
    EXPECT_EQ(standin::check_schema(text, schema) + standin::check_signature(text, root), "");
    EXPECT_EQ(value_of(text, "RUCReceptor"), firm_ruc);
    return text;
}

TEST(TwoCompanies, TradeAnInvoiceThroughRealMailServersAndOutlastTheirFailures) {
    Trader seller;
    Trader buyer(Database::sqlite, firm_ruc);
    seller.dgi.set_receiver(buyer.ruc, {"2020-01-01", buyer.box.address});
    buyer.dgi.set_receiver(seller.ruc, {"2020-01-01", seller.box.address});
    add_document(seller, 111, 1);

    // Port 1 stands for a mail server that is down. Two passes leave the invoice in state 2 and
    // the buyer's box empty; the third delivers one mail, not three.
    seller.settings.mail.smtp_port = seller.settings.mail.pop3_port = 1;
    run_one_pass(seller);
    run_one_pass(seller);
    EXPECT_EQ(seller.query("SELECT DocuStatDG FROM DOCUME"), "2");
    ASSERT_THAT(buyer.box.mails(), IsEmpty());
    seller.settings.mail = real_mail_servers();
    run_one_pass(seller);
    ASSERT_THAT(buyer.box.mails(), SizeIs(1));

    run_one_pass(buyer);
    buyer.set_account(buyer.box.address, "wrong");
    run_one_pass(buyer);
    ASSERT_THAT(seller.box.mails(), IsEmpty());
    buyer.set_account(buyer.box.address);
    run_one_pass(buyer);
    run_one_pass(seller);

    const std::string filed =
        readstringfromfile(buyer.files, std::string("EFACTUR\\ACEPTADS\\") + envelope_name);
    EXPECT_EQ(filed, seller.files.read(std::string("EFACTUR\\ENVIADS\\") + envelope_name));
    EXPECT_EQ(
        standin::check_schema(filed, "EnvioCFE_entreEmpresas.xsd") + standin::check_signature(filed, "CFE"),
        "");
    EXPECT_EQ(value_of(acknowledgement(seller, "m_", "ACKSobre", "ACKSobre.xsd"), "Estado"), "AS");
    EXPECT_EQ(value_of(acknowledgement(seller, "me_", "ACKCFE", "ACKCFE_Partes.xsd"), "Estado"), "AE");
    // One file for each of the two acknowledgements.
    EXPECT_THAT(buyer.names_in("EFACTUR\\ENVIADS"), SizeIs(2));
    for (Trader* company : {&seller, &buyer}) {
        EXPECT_THAT(company->box.mails(), IsEmpty());
        EXPECT_THAT(company->names_in("EFACTUR"), IsEmpty());
    }
}

}  // namespace
}  // namespace demonio
