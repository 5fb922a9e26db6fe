/*
 * Follows envelopes out of EFACTUR: pdaemdgi2 sends them to DGI, records the answer in the DOCUME
 * row and files envelope and answer by the verdict. The copy for a firm is mailed in a later pass,
 * once its document has been accepted. Where a file lies is thus part of the state, and the tests
 * read folder and row together. DGI and the mail server are made to reject, fall silent or answer
 * nonsense, to show what waits for another pass and what is settled.
 */
#include "daemon/outbox.h"

#include "base/text.h"
#include "daemon/single_envelope.h"
#include "daemon/working_day.h"

namespace demonio {
namespace {

using standin::Action;
using standin::Behaviour;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

constexpr char month[] = "EFACTUR\\ACEPTADS\\2025-03";
constexpr char rejected[] = "EFACTUR\\RECHAZDS";
constexpr char mailed[] = "EFACTUR\\ENVIADS";

// Filed names are in lower case although the envelope was written as Sob_. The answer has the same
// name behind M_ and a number, and the capital M sorts it first.
auto envelope_and_answer(const std::string& idemisor) {
    const std::string name = "sob_211234560019_20250312_" + idemisor + ".xml";
    return ElementsAre(MatchesRegex("M_[0-9]+_" + name), name);
}

class Outbox : public ::testing::Test, public WorkingDay {};

class MainRoad : public ::testing::TestWithParam<Database>, public WorkingDay {
protected:
    MainRoad() : WorkingDay(GetParam()) {}
};
TEST_ON_BOTH_DATABASES(MainRoad);

TEST_P(MainRoad, ADocumentIsAcceptedInOnePassAndMailedInTheNext) {
    const DocumentKey key = invoice(1);
    // Adds 181 lines, numbered 10 to 190, which take the stored XML past the 25,600 bytes checked
    // below on either database.
    sql("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, DocuCantid, Precio, DocuNetoLi, Por_iva) "
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 190) "
        "SELECT 'FCFAE A', 1, i, 1, 10, 10, 22 FROM n");
    run_turns(1);
    // DocuIdResp held the envelope's own identifier until now; DGI's receipt number has replaced
    // it.
    EXPECT_EQ(column(key, "DocuStatDG, DocuIdResp"), "2|" + std::to_string(dgi.envelopes().at(0).receipt));
    const std::string stored = column(key, "DocuXML");
    EXPECT_GT(stored.size(), 25'600);
    EXPECT_THAT(stored,
                ContainsRegex("</EnvioCFE>\r\n<Fechahora>[^<]+</Fechahora>\r\n"
                              "<ConsultaCFE xmlns=\"http://dgi.gub.uy\"><IdReceptor>[0-9]+</IdReceptor>"
                              "<Token>[^<]+</Token></ConsultaCFE>\r\n$"));
    EXPECT_THAT(names_in(month), envelope_and_answer("1110000001"));
    EXPECT_THAT(mailbox.mails(client_address), IsEmpty());

    run_turns(2);
    EXPECT_THAT(mailbox.mails(client_address), SizeIs(1));
    // The copy was written with the ending AD and is filed without it.
    EXPECT_THAT(names_in(mailed), ElementsAre("sob_211234560019_20250312_1110000001.xml"));
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
}

TEST_F(Outbox, ARejectedEnvelopeAndARejectedCfeKeepTheirMotivesAndAreNotMailed) {
    const DocumentKey in_bad_envelope = invoice(1);
    const DocumentKey bad_cfe = invoice(2);
    dgi.reject_next_envelope();
    dgi.reject_cfe({111, "A", 2});
    run_turns(2);
    // -2 stands for a rejected envelope and -1 for a rejected CFE inside an accepted one, which is
    // why the second envelope is filed in the month's folder below.
    EXPECT_EQ(state(in_bad_envelope) + ' ' + state(bad_cfe), "-2 -1");
    EXPECT_THAT(column(in_bad_envelope, "DocuXML"), EndsWith("</MotivosRechazo>\r\n"));
    EXPECT_THAT(column(bad_cfe, "DocuXML"), HasSubstr("<Motivo>E"));
    EXPECT_THAT(names_in(rejected), envelope_and_answer("1110000001"));
    EXPECT_THAT(names_in(month), envelope_and_answer("1110000002"));
    EXPECT_THAT(mailbox.mails(client_address), IsEmpty());
}

TEST_F(Outbox, AfterALostAnswerTheRepeatIsRefusedAndTheDirectQuerySettlesTheRow) {
    const DocumentKey lost = ticket(1);
    const DocumentKey next = ticket(2);
    // DGI takes this envelope in and only its answer is lost, so the next pass sends it a second
    // time.
    dgi.lose_next_answer(Action::sobre);
    run_turns(1);
    EXPECT_EQ(state(lost) + state(next), "11");  // no follow-up in a pass whose outbox met silence
    EXPECT_THAT(names_in(month), envelope_and_answer("1010000002"));

    run_turns(1);
    EXPECT_EQ(state(lost) + state(next), "22");
    EXPECT_THAT(column(lost, "DocuXML"), ContainsRegex("S08.*Aprobado sin Token$"));
    // The repeat was refused, so the file goes to the rejected folder even though its row ends as
    // accepted.
    EXPECT_THAT(names_in(rejected), envelope_and_answer("1010000001"));
}

TEST_F(Outbox, AnEnvelopeThatCannotBeFiledStaysWithItsRowCommitted) {
    const DocumentKey key = ticket(1);
    ASSERT_EQ(penviacfe(context, key), EnvelopeResult::done);
    // A plain file where the month's folder belongs makes the move fail after DGI has answered.
    folder.put("EFACTUR/ACEPTADS/2025-03", "a file in the way");
    EXPECT_EQ(pdaemdgi2(context), OutboxResult::done);
    EXPECT_THAT(column(key, "DocuXML"), HasSubstr("<Token>"));
    EXPECT_THAT(names_in("EFACTUR"), SizeIs(1));
    EXPECT_TRUE(person.saw("No se pudo archivar"));
}

/// DGI's own stand-in would never answer this.
class HostileDgi final : public WebService {
    bool available() override { return true; }
    HttpAnswer get(Server, std::string_view) override { return {}; }
    std::string callws(Server, std::string_view, std::string_view, std::string_view,
                       std::string_view) override {
        // The receipt holds slashes, backslashes and dots, which could lead a file name out of its
        // folder, and the count, 99999999999, is too large for 32 bits.
        return R"(<xmlData><Caratula><IDRespuesta>1/../..\..\7</IDRespuesta><CantidadCFE>99999999999</CantidadCFE>)"
               "</Caratula><Detalle><Estado>AS</Estado><Token>t</Token></Detalle></xmlData>";
    }
};

TEST_F(Outbox, AnAnswerCannotChooseAFolderNorTouchARowOfAnotherDate) {
    const DocumentKey key = ticket(1);
    ASSERT_EQ(penviacfe(context, key), EnvelopeResult::done);
    set(key, "DocuFchEmi = '2025-03-11'");
    HostileDgi hostile;
    Context deceived{settings, host, clock, person, store, files, hostile, mail};
    pdaemdgi2(deceived);
    // The pattern allows only digits between M_ and the name, so none of the separators came
    // through.
    EXPECT_THAT(names_in(month), envelope_and_answer("1010000001"));
    // The row's issue date was changed after the envelope was written. It no longer matches, so
    // nothing was appended to its XML.
    EXPECT_THAT(column(key, "DocuXML"), EndsWith("</EnvioCFE>"));
}

TEST_F(Outbox, ACopyWaitsForDgiAndTheMailServerButNotForAFirmThatTakesNoCfes) {
    invoice(1);
    run_turns(1);
    // Runs one pass, then tells whether the copy is still the only file in EFACTUR, with nothing
    // filed as mailed.
    const auto still_waits = [this] {
        pdaemdgi2(context);
        return names_in("EFACTUR").size() == 1 && names_in(mailed).empty();
    };
    dgi.set_behaviour(Behaviour::silent);
    EXPECT_TRUE(still_waits());
    dgi.set_behaviour(Behaviour::answering);
    settings.mail.smtp_port = 1;
    EXPECT_TRUE(still_waits());

    // The mail port is still 1, so the copy for a firm no longer listed is cleared away without a
    // mail server.
    dgi.unlist_receiver("219876540012");
    pdaemdgi2(context);
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    EXPECT_THAT(names_in(mailed), IsEmpty());
}

TEST_F(Outbox, StrayFilesStopNothing) {
    // The files below get their times from the system's clock, so the fake clock is moved to the
    // real present before ages are compared.
    clock.sleep(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() -
                                                                      clock.instant()));
    for (const char* name : {"sob_blank.xml", "sob_blankAD.xml", "otro.xml", "qr.bmp"}) {
        folder.put(std::string("EFACTUR/") + name, "  ");
    }
    folder.put("EFACTUR/M_1_sin_ruc.xml", "<Caratula></Caratula>");
    folder.put("EFACTUR/SOB_BASURA.XML", "basura \xFF");
    std::filesystem::last_write_time(folder.put("EFACTUR/ayer.BMP", ""),
                                     std::chrono::file_clock::now() - std::chrono::hours(25));
    EXPECT_EQ(pdaemdgi2(context), OutboxResult::done);
    // ayer.BMP is gone, being 25 hours old, while the fresh qr.bmp stays. Blank envelopes are left
    // where they are.
    EXPECT_THAT(names_in("EFACTUR"),
                ElementsAre("M_1_sin_ruc.xml", "otro.xml", "qr.bmp", "sob_blank.xml", "sob_blankAD.xml"));
    // A file with content is sent even when it is not XML, and it is filed as rejected with DGI's
    // answer.
    EXPECT_THAT(names_in(rejected), ElementsAre(EndsWith("_sob_basura.xml"), "sob_basura.xml"));
}

}  // namespace
}  // namespace demonio
