#include "reporting/cfe_follow_up.h"

#include "platform/fatal_error.h"
#include "reporting/direct_query.h"
#include "reporting_business.h"
#include "support/canned_server.h"

namespace demonio {
namespace {

// The motive S08 stands outside the CFE element here. The same S08 within the CFE, as in an item's
// name, must not be taken for a refusal.
constexpr char refused_repeat[] = "<CFE></CFE>\r\n<MotivosRechazo><Motivo>S08</Motivo></MotivosRechazo>\r\n";
constexpr char motives[] =
    "<Motivo>E14</Motivo><Glosa>Irregularidades detectadas</Glosa><Detalle>Rechazado a pedido</Detalle>";

/// An e-Ticket as it was signed: DGI knows it as a 101 whatever VDTIPO says later.
constexpr char signed_ticket[] =
    "<CFE><eTck><Encabezado><IdDoc><TipoCFE>101</TipoCFE></IdDoc></Encabezado></eTck></CFE>";
// Run after the rows are stored, so that VDTIPO says 111 while the signed text still says 101. A
// lookup by the wrong source then shows up as a different verdict.
constexpr char remap_to_invoice[] = "UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'";

// Runs each TEST_P once per database, whereas CfeState below uses the default one for tests that
// do not depend on the database.
class FollowUp : public ::testing::TestWithParam<Database>, public ReportingBusiness {
protected:
    FollowUp() : ReportingBusiness(GetParam()) {}
};
TEST_ON_BOTH_DATABASES(FollowUp);

class CfeState : public ::testing::Test, public ReportingBusiness {};

TEST_P(FollowUp, RecordsTheVerdictAndTakesASecondOpinionOnARejection) {
    struct Case {
        bool has_token;
        std::string by_token;
        std::string direct;
        int state;
        std::string appended;
    };
    // An acceptance by token settles the matter at 2, even where the direct query would say BE. A
    // rejection by token needs the direct answer: AE turns it into 2 with a note, BE confirms -1
    // and adds the motives, and no answer leaves 1 for a later pass. Without a token the direct
    // answer alone decides.
    const std::vector<Case> cases{
        {true, "AE", "BE", 2, ""},
        {true, "BE", "AE", 2, "\r\n---\r\nAprobado sin Token"},
        {true, "BE", "BE", -1, motives + std::string("\r\n")},
        {true, "BE", "", 1, ""},
        {true, "EE", "AE", 1, ""},
        {false, "AE", "AE", 2, "\r\n---\r\nAprobado sin Token"},
        {false, "BE", "BE", -1, "\r\n---\r\nRechazado sin Token"},
        {false, "BE", "", 1, ""},
    };
    int number = 0;
    for (const Case& one : cases) {
        SCOPED_TRACE(++number);
        const std::string token = deliver(number, one.by_token, one.direct);
        // The text is over 30,000 characters long, so a row that is cut short when the note is
        // appended fails the comparison below.
        const std::string xml = xml_element("CFE", std::string(30'000, 'x')) + (one.has_token ? token : "");
        add_ticket(number, 1, xml);

        pdaemdgi3(context, ticket(number));

        // The token's IdReceptor is stored for any acceptance of a row with a token, even if the
        // acceptance came from the direct query. In the other cases the row shows 7.
        const std::string id = one.has_token && one.state == 2 ? value_of(token, "IdReceptor") : "7";
        EXPECT_EQ(stored(number, "DocuStatDG, DocuIdResp"), fmt::format("{}|{}", one.state, id));
        // Compared as a boolean, so a failure does not print two texts of 30,000 characters.
        EXPECT_TRUE(stored(number, "DocuXML") == xml + one.appended);
    }
}

TEST_F(CfeState, TheTokenAnswerIsReadByTheTypeThatTheCfeWasSignedAs) {
    const std::string accepted = deliver(1, "AE", "AE");
    const std::string rejected_but_there = deliver(2, "BE", "AE");
    add_ticket(1, 1, signed_ticket + accepted);
    add_ticket(2, 1, signed_ticket + rejected_but_there);
    // Comes after deliver and add_ticket, so both envelopes reached DGI under the old type and
    // only the later queries could be misled by 111.
    sql(remap_to_invoice);

    pdaemdgi3(context, ticket(1));
    pdaemdgi3(context, ticket(2));

    EXPECT_EQ(stored(1, "DocuStatDG, DocuIdResp"), "2|" + value_of(accepted, "IdReceptor"));
    EXPECT_EQ(stored(2, "DocuStatDG, DocuIdResp"), "2|" + value_of(rejected_but_there, "IdReceptor"));
}

TEST_F(CfeState, DgiIsAskedDirectlyForTheTypeThatTheCfeWasSignedAsAndElseForVdtiposType) {
    deliver(1, "AE", "AE");
    deliver(2, "AE", "AE");
    deliver(3, "AE", "AE");
    // Rows 1 and 2 carry the signed 101 and are found. Row 3 has no signed text, so VDTIPO's 111
    // is asked for, DGI does not know that type with this number, and the state stays at -2.
    add_ticket(1, 1, signed_ticket);
    add_ticket(2, -2, signed_ticket);
    add_ticket(3, -2);  // whose CFE this system never signed
    sql(remap_to_invoice);

    pdaemdgi3(context, ticket(1));
    EXPECT_EQ(pajudgi(context, ticket(2)).result, AdjustmentResult::now_accepted);
    EXPECT_EQ(pajudgi(context, ticket(3)).result, AdjustmentResult::unknown_to_dgi);

    EXPECT_EQ(query("SELECT DocuStatDG FROM DOCUME ORDER BY DocuNro"), "2\n2\n-2");
}

TEST_P(FollowUp, AnIdThatTheColumnCannotHoldIsLeftOut) {
    const auto server = server_saying(
        "<xmlData><CantenSobre>1</CantenSobre><ACKCFE_Det><TipoCFE>101</TipoCFE><NroCFE>1</NroCFE>"
        "<Estado>AE</Estado></ACKCFE_Det></xmlData>");
    settings.dgi.production_url = url_of(server);
    // 10000000000 is beyond 2147483647, the most that a signed 32-bit integer holds. The verdict
    // must still be recorded as 2 while DocuIdResp shows 7.
    add_ticket(1, 1, state_query("10000000000", "x"));

    pdaemdgi3(context, ticket(1));

    EXPECT_EQ(stored(1, "DocuStatDG, DocuIdResp"), "2|7");
}

TEST_P(FollowUp, WaitsUntilTheMomentThatDgiNamedAndHoldsNoLockMeanwhile) {
    // The moment that DGI named goes in front of the token. The first pass comes before 10:01:00
    // and must send no state query; the second runs at exactly 10:01:00, which is already late
    // enough.
    add_ticket(1, 1, "<Fechahora>2025-03-12T10:01:00-03:00</Fechahora>" + deliver(1, "AE", "AE"));

    pdaemdgi3(context, ticket(1));
    EXPECT_TRUE(dgi.requests(Action::estado).empty());
    // A second connection writes to the same table and reports a lock instead of waiting, so done
    // proves that the early pass left none behind. The commit that follows releases this
    // connection's own lock before the next pass has to write.
    EXPECT_EQ(other.write("UPDATE DOCUME SET DocuComent = 'x'"_sql, {}, OnLock::report), Outcome::done);
    other.commit();

    clock.set("2025-03-12 10:01:00");
    pdaemdgi3(context, ticket(1));
    EXPECT_EQ(stored(1, "DocuStatDG"), "2");
    EXPECT_TRUE(person.saw("Consultando Estado de Comprobante FCTKE A       1"));
}

TEST_F(CfeState, StaysAsItIsWithoutAVerdictOnThisVerySignature) {
    // Three reasons to stay put: the envelope of ticket 1 was signed at another time than the row,
    // ticket 2 is at -2, which pdaemdgi3 leaves alone although DGI accepts it, and ticket 3 meets
    // a silent DGI. Silence is switched on last so that it cannot explain the first two.
    add_ticket(1, 1, deliver(1, "AE", "AE", "2025-03-11T09:30:01-03:00"));
    add_ticket(2, -2, deliver(2, "AE", "AE"));
    add_ticket(3, 1, deliver(3, "AE", "AE"));

    pdaemdgi3(context, ticket(1));
    pdaemdgi3(context, ticket(2));
    dgi.set_behaviour(Behaviour::silent);
    pdaemdgi3(context, ticket(3));

    EXPECT_EQ(query("SELECT DocuStatDG FROM DOCUME ORDER BY DocuNro"), "1\n-2\n1");
}

TEST_F(CfeState, AnEnvelopeRefusedAsARepeatIsRejectedOnlyWhenDgiLacksTheCfe) {
    struct Case {
        std::string xml;
        bool arrived;
        std::string state;
    };
    // Only a refusal with S08 outside the CFE and no state query after it is followed to a
    // verdict: -2 if DGI lacks the CFE, 2 if it has it. An S08 inside the CFE, or a refusal
    // followed by a state query, leaves 1.
    const std::vector<Case> cases{
        {refused_repeat, false, "-2"},
        {refused_repeat, true, "2"},
        {"<CFE><NomItem>S08</NomItem></CFE>", false, "1"},
        {refused_repeat + state_query("1", "x"), false, "1"},
    };
    int number = 0;
    for (const Case& one : cases) {
        // Each case runs through both entry points, which must agree. The number grows in the
        // inner loop, so the four cases use eight separate tickets.
        for (const bool signed_long_ago : {false, true}) {
            add_ticket(++number, 1, one.xml);
            if (one.arrived) {
                // The returned token is dropped on purpose: the row holds only the refusal, and
                // the envelope can be found by a direct query alone.
                deliver(number, "AE", "AE");
            }
            if (signed_long_ago) {
                pajudgi(context, ticket(number));
            } else {
                pdaemdgi3(context, ticket(number));
            }
            EXPECT_EQ(stored(number, "DocuStatDG"), one.state) << number;
        }
    }
}

TEST_F(CfeState, TheDirectAnswerTellsOfEveryEnvelopeAndAnAcceptanceGoesFirst) {
    const std::string stamp = xml_element("TS", signed_at) + "\r\n";
    EXPECT_EQ(pconsultacfe(context, ticket(1)), "??\r\nNo Recibido");
    EXPECT_EQ(pconsultacfe(context, {"XXXXE A", 1}), "");

    deliver(1, "BE", "BE");
    EXPECT_EQ(pconsultacfe(context, ticket(1)),
              fmt::format("BE\r\nRechazado\r\n{}\r\n{}Cantidad de Envíos:   1", motives, stamp));
    // A second delivery of the same number adds an envelope instead of replacing the first, so the
    // count goes from 1 to 2. With an acceptance among them, the motives of the refusal no longer
    // appear.
    deliver(1, "AE", "BE");
    EXPECT_EQ(pconsultacfe(context, ticket(1)),
              "AE\r\nAceptado\r\nAE\r\nAceptado\r\n" + stamp + stamp + "Cantidad de Envíos:   2");

    // Silencing only the state query still leaves the count of envelopes. Silencing everything
    // gives the message that there was no answer.
    dgi.set_behaviour(Action::estado, Behaviour::silent);
    EXPECT_EQ(pconsultacfe(context, ticket(1)), "Cantidad de Envíos:   2");
    dgi.set_behaviour(Behaviour::silent);
    EXPECT_EQ(pconsultacfe(context, ticket(1)), "  \r\nNo hubo respuesta de DGI");
}

TEST_P(FollowUp, AnAdjustmentIsAuditedWhenItChangesTheState) {
    struct Case {
        int before;
        std::string verdict;
        AdjustmentResult result;
        int after;
    };
    // Besides the two real changes, a 2 that is confirmed and a -3 that DGI rejects stay as they
    // are, and silence keeps 1. Just the first two may leave an audit row, which the last check
    // counts on.
    const std::vector<Case> cases{
        {-2, "AE", AdjustmentResult::now_accepted, 2}, {2, "BE", AdjustmentResult::now_rejected, -1},
        {2, "AE", AdjustmentResult::unchanged, 2},     {-3, "BE", AdjustmentResult::unchanged, -3},
        {1, "", AdjustmentResult::dgi_silent, 1},
    };
    int number = 0;
    for (const Case& one : cases) {
        add_ticket(++number, one.before);
        deliver(number, one.verdict, one.verdict);
        EXPECT_EQ(pajudgi(context, ticket(number)).result, one.result) << number;
        EXPECT_EQ(stored(number, "DocuStatDG"), std::to_string(one.after)) << number;
    }
    EXPECT_EQ(query("SELECT UsuaCod, AudiTexto FROM AUDITO ORDER BY AudiHora"),
              "667|DGI: Ajuste de Estado DGI de FCTKE A       1 -2 -> 2\n"
              "667|DGI: Ajuste de Estado DGI de FCTKE A       2  2 -> -1");
}

TEST(StateAdjustment, IsCommittedWithItsAuditRowOrNotAtAll) {
    // Each trigger aborts one of the two writes, the state or its audit row. Whichever fails, the
    // other must be rolled back too. Every round builds its own business, since the trigger stays
    // in the database.
    for (const Sql fault :
         {"CREATE TRIGGER fault BEFORE UPDATE ON DOCUME BEGIN SELECT RAISE(ABORT, 'fault'); END"_sql,
          "CREATE TRIGGER fault BEFORE INSERT ON AUDITO BEGIN SELECT RAISE(ABORT, 'fault'); END"_sql}) {
        ReportingBusiness business;
        business.add_ticket(1, 1);
        business.deliver(1, "AE", "AE");
        business.other.write(fault);
        // Without this commit the trigger would not be visible to the connection that pajudgi
        // uses.
        business.other.commit();

        EXPECT_THROW(pajudgi(business.context, business.ticket(1)), FatalError);

        EXPECT_EQ(business.stored(1, "DocuStatDG"), "1");
        EXPECT_EQ(business.query("SELECT AudiTexto FROM AUDITO"), "");
    }
}

TEST_F(CfeState, AnAdjustmentSaysWhyItDidNothing) {
    add_ticket(1, 1);
    const Adjustment unknown = pajudgi(context, ticket(1));
    EXPECT_EQ(unknown.result, AdjustmentResult::unknown_to_dgi);
    EXPECT_EQ(unknown.message, "FCTKE A       1  Comprobante Desconocido por DGI");

    dgi.set_behaviour(Behaviour::silent);
    EXPECT_EQ(pajudgi(context, ticket(1)).message, "No hubo respuesta de DGI");
    // Ticket 2 was never added. The result is unchanged and not dgi_silent, although DGI is still
    // silent, so the row is judged before DGI's answer counts.
    EXPECT_EQ(pajudgi(context, ticket(2)).result, AdjustmentResult::unchanged);
    sql("UPDATE DOCUME SET DocuStatus = -1;");
    EXPECT_EQ(pajudgi(context, ticket(1)).result, AdjustmentResult::unchanged);

    // The certificate is closed before its file goes, so that pajudgi has to look for it again.
    xCrypClose(context);
    files.remove("empresa.pem");
    EXPECT_EQ(pajudgi(context, ticket(1)).result, AdjustmentResult::no_certificate);
}

}  // namespace
}  // namespace demonio
