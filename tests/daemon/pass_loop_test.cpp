#include "daemon/pass_loop.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/daemon.h"
#include "daemon/working_day.h"
#include "documents/report.h"
#include "reporting/daily_report.h"
#include "sandbox/documents.h"
#include "support/documents.h"

namespace demonio {
namespace {

using namespace std::chrono_literals;
using standin::Action;
using standin::Behaviour;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PassLoop : public ::testing::Test, public WorkingDay {
protected:
    // Only whole texts count, so a status that carries a document's number has to be given in
    // full.
    int times_shown(std::string_view text) {
        return static_cast<int>(std::ranges::count(person.statuses, text));
    }
    int passes() { return times_shown("El Demonio Despierta . . ."); }

    /// Types each text in turn as a rest begins.
    void type_in_rests(std::deque<std::string> typed) {
        person.on_wait = [this, typed](std::chrono::milliseconds time) mutable {
            // Shorter waits use up no text. The list must have one for each rest, since at(0)
            // throws when it is empty.
            if (time > 3s) {
                person.type(typed.at(0));
                typed.pop_front();
            }
        };
    }
};

TEST_F(PassLoop, ALifeRunsUntilTheOperatorSaysNoAndLogsOut) {
    // Without a LOGIN row the daemon has to add its own, which the last check finds with user 0
    // after the logout.
    sql("DELETE FROM LOGIN");
    std::filesystem::remove(folder.path() / "EFACTUR/RECIBIDS");
    // Of these five texts only the two 666 bring up the question. The first is answered yes and
    // work goes on, the second no and the daemon ends, after five passes.
    type_in_rests({"6", "667", "x", "666", "666"});
    person.answers = {Answer::yes, Answer::no};
    EXPECT_EQ(run_daemon(context), 0);

    EXPECT_EQ(trim(person.window_caption), "Demonio de ALMACÉN DEL PUERTO S.A.");
    EXPECT_EQ(passes(), 5);
    EXPECT_EQ(times_shown("El Demonio está chequeando respuesta de DGI"), 2);
    EXPECT_EQ(person.questions,
              std::vector<std::string>(2, "Este Programa no debe ser Detenido\rContinuar ?"));
    EXPECT_EQ(person.status_line, "El Demonio es Expulsado...");
    EXPECT_TRUE(files.folder_exists("EFACTUR\\RECIBIDS"));
    EXPECT_EQ(query("SELECT LogiWkSt, WkstUsua FROM LOGIN"), "PC01|0");
}

TEST_F(PassLoop, AStartIsRefusedWithItsReason) {
    const auto refusal = [this] {
        // Emptied so that each start has to load it again; a value kept from an earlier start
        // could hide the missing certificate.
        context._xCryptoPub.reset();
        EXPECT_EQ(run_daemon(context), 1);
        return person.notices.back();
    };
    // The obstacles pile up and none is removed, so the messages also show the order of the
    // checks: the database first, then the certificate, then EFACTUR and last its subfolders.
    std::filesystem::remove(folder.path() / "EFACTUR/ENVIADS");
    folder.put("EFACTUR/ENVIADS", "a file in the way");
    EXPECT_EQ(refusal(),
              R"(No se pudo crear el Directorio .\EFACTUR\ENVIADS\: ya existe, Imposible Iniciar Demonio)");
    std::filesystem::remove_all(folder.path() / "EFACTUR");
    EXPECT_EQ(refusal(), "No se encontró Directorio EFACTUR, Imposible Iniciar Demonio");
    std::filesystem::remove(folder.path() / "empresa.pem");
    EXPECT_EQ(refusal(), "No se encontró Certificado Digital, Imposible Iniciar Demonio");
    EXPECT_EQ(query("SELECT WkstUsua FROM LOGIN"), "667");
    sql("DROP TABLE LOGIN");
    EXPECT_THAT(refusal(), EndsWith(" Aborting."));
}

TEST_F(PassLoop, WhileDgiIsSilentTodaysDocumentsAreSignedAndWait) {
    sql("INSERT INTO CAETIPO VALUES ('FCTKE', '2020-01-01', '2049-12-31', 'A ', 1, 99, 90200000001)");
    // This series begins with a letter. The next test shows a pass leaving such a series unsigned
    // while DGI answers, so here it is signed because of the silence.
    const DocumentKey today = ticket(1, "A ");
    const DocumentKey yesterday = ticket(2);
    set(yesterday, "DocuFchEmi = '2025-03-11'");
    dgi.set_behaviour(Behaviour::silent);
    std::string states_when_dgi_returned;
    person.on_status = [&](std::string_view text) {
        // The second check belongs to the second pass, so the states noted here are what the
        // first, silent pass left behind. DGI answers from this moment on.
        if (contains(text, "chequeando") && times_shown(text) == 2) {
            states_when_dgi_returned = state(today) + state(yesterday);
            dgi.set_behaviour(Behaviour::answering);
        }
    };
    run_turns(2);
    // Today's ticket was signed and waits; yesterday's was not touched until DGI returned.
    EXPECT_EQ(states_when_dgi_returned, "10");
    EXPECT_EQ(state(today) + state(yesterday), "22");
    EXPECT_EQ(times_shown("El Demonio no puede trabajar porque no hay respuesta de DGI"), 1);
    EXPECT_THAT(dgi.requests(Action::rate), IsEmpty());  // the probe had already taken this date
}

TEST_F(PassLoop, APassTakesFiveIssueDatesAndSeriesThatBeginWithABlank) {
    folder.put("_dgicertificacion.txt", "");
    sql("INSERT INTO CAETIPO VALUES ('FCTKE', '2020-01-01', '2049-12-31', 'A ', 1, 99, 90200000001)");
    set(ticket(1), "DocuFchEmi = '2025-03-07'");
    set(ticket(2), "DocuFchEmi = '2025-03-08'");
    set(ticket(3), "DocuFchEmi = '2025-03-13'");
    ticket(4, "A ");
    // On 12 March the five dates are the 8th to the 12th. Number 1, of the 7th, and number 3, of
    // the 13th, fall outside, and the series of number 4 begins with a letter, so only number 2 is
    // taken.
    run_turns(2);
    EXPECT_EQ(query("SELECT DocuNro FROM DOCUME WHERE DocuStatDG <> 0"), "2");
    EXPECT_THAT(dgi.requests(Action::ruc), IsEmpty());
    // Two passes on one date ask for the rate once.
    EXPECT_THAT(dgi.requests(Action::rate), SizeIs(1));
}

TEST_F(PassLoop, OldDocumentsAreAskedForDirectlyUntilThatMeetsSilence) {
    ticket(1);
    ticket(2);
    // The envelopes are taken in but the query that follows gets no answer, so both rows stay at
    // 1.
    dgi.set_behaviour(Action::estado, Behaviour::silent);
    run_turns(1);
    dgi.set_behaviour(Action::estado, Behaviour::answering);
    dgi.set_behaviour(Action::statcfe, Behaviour::silent);
    clock.set("2025-03-14 10:00:00");
    ticket(3);
    run_turns(1);
    // The new ticket goes all the way to 2 in the same pass, so the silence over the old ones does
    // not hold it up.
    EXPECT_EQ(query("SELECT DocuStatDG FROM DOCUME ORDER BY DocuNro"), "1\n1\n2");
    // Two old rows were waiting, but the first silence ends the direct queries for this pass.
    EXPECT_THAT(dgi.requests(Action::statcfe), SizeIs(1));

    dgi.set_behaviour(Behaviour::answering);
    run_turns(1);
    EXPECT_EQ(query("SELECT DISTINCT DocuStatDG FROM DOCUME"), "2");
}

TEST_F(PassLoop, AConfirmedEscFinishesTheTurnAndAStopRequestOnlyTheRow) {
    for (int number = 1; number <= 4; ++number) {
        ticket(number);
    }
    // Kept in a variable that on_status reads by reference, so the second half of the test can
    // swap the key for a stop request.
    std::function<void()> interrupt = [this] { person.keys = {escape_key}; };
    person.on_status = [&](std::string_view text) {
        // An empty status straight after this text means that the work on one row has just ended.
        if (text.empty() && contains(person.statuses.back(), "Procesando Comprobante")) {
            interrupt();
        }
    };
    person.answers = {Answer::no, Answer::yes};
    pdemorv(context);
    // Esc comes after each processed row and two answers are queued, so two rows are reached.
    // Numbers 3 and 4 stay at 0, and the turn still ends in its usual rest.
    EXPECT_EQ(query("SELECT DocuStatDG FROM DOCUME ORDER BY DocuNro"), "2\n1\n0\n0");
    EXPECT_EQ(person.status_line, "El Demonio Descansa . . .");

    interrupt = [this] { person.stop = true; };
    person.questions.clear();
    EXPECT_EQ(run_daemon(context), 0);
    // Number 3 is finished and number 4 not begun. Number 2 stays at 1, so the stop also skipped
    // the follow-up that would have settled it.
    EXPECT_EQ(query("SELECT DocuStatDG FROM DOCUME ORDER BY DocuNro"), "2\n1\n1\n0");
    EXPECT_THAT(person.questions, IsEmpty());
    EXPECT_EQ(query("SELECT WkstUsua FROM LOGIN"), "0");
}

TEST_F(PassLoop, ANightReportsYesterdayAgainWhenRejectedAndReconcilesOnce) {
    sandbox::add_sample_documents(other, clock.today());
    sql("UPDATE EMPRES SET EmprAlElec = '2025-03-03'");
    run_turns(1);
    clock.set("2025-03-13 01:58:00");
    dgi.reject_next_report();
    run_turns(2);  // whose first rest ends at 01:59, before the window
    EXPECT_EQ(times_shown("El Demonio está cerrando el día"), 0);

    clock.set("2025-03-13 02:30:00");
    // A rest lasts a minute, so 45 passes take the clock from 02:30 to past 03:10, enough to see
    // that nothing is sent or asked again.
    run_turns(45);
    const auto reports = dgi.reports();
    std::vector<std::string> sends;
    for (const auto& report : reports) {
        sends.push_back(report.date + ' ' + std::to_string(report.sequence) + ' ' + report.state);
    }
    // The rejected report goes out again for the same date under sequence 2. The one for 3 March,
    // the date set in EMPRES above, follows.
    EXPECT_THAT(sends, ElementsAre("2025-03-12 1 BR", "2025-03-12 2 AR", "2025-03-03 1 AR"));
    EXPECT_EQ(value_of(reports.at(1).text, "CantComprobantes"), query("SELECT COUNT(*) FROM DOCUME"));
    // Only accepted reports are filed here, so sequence 1 of the 12th is absent.
    EXPECT_THAT(names_in("EFACTUR\\ACEPTADS"),
                ElementsAre("rep_211234560019_20250303_1.xml", "rep_211234560019_20250312_2.xml"));
    EXPECT_THAT(dgi.requests(Action::statrep), SizeIs(1));
}

TEST_F(PassLoop, EachSummaryOfTheNightsReportTotalsTheCfesThatDgiReceived) {
    sandbox::add_sample_documents(other, clock.today());
    // A type of the e-Factura's credit note, for a client with a RUC who is a final consumer.
    sql(R"(INSERT INTO VDTIPO VALUES ('NCRFE', 112);
           INSERT INTO CAETIPO SELECT 'NCRFE', CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro
                               FROM CAETIPO WHERE VDTiTip = 'NCFAE';
           INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, CateTip)
           VALUES (7306, 'ESTUDIO DEL CERRO S.R.L.', '217654320016', 2);
           UPDATE DOCUME SET DocuTip = 'NCRFE A', Nro_deudor = 7306 WHERE DocuTip = 'NCFAE A';
           UPDATE DOCULI SET DocuTip = 'NCRFE A' WHERE DocuTip = 'NCFAE A';)");
    run_turns(1);
    ASSERT_EQ(query("SELECT DISTINCT DocuStatDG FROM DOCUME"), "2");
    clock.set("2025-03-13 02:30:00");
    run_turns(2);  // whose first rest ends in the night's window, and whose second pass posts the report
    ASSERT_THAT(dgi.reports(), SizeIs(1));
    const std::string report = dgi.reports()[0].text;
    EXPECT_EQ(dgi.reports()[0].state, "AR");

    std::map<int, Decimal> signed_totals;
    std::map<int, Decimal> leeway;  // a foreign CFE is rounded in its own currency, the report in pesos
    for (const standin::Envelope& envelope : dgi.envelopes()) {
        const int type = envelope.cfes.at(0).id.type;
        const auto amount = [&](const char* name) {
            // An element that is not there counts as 0.
            return Decimal::parse(value_of(envelope.text, name)).value_or(0);
        };
        // A CFE in pesos has no TpoCambio and reads as 0, which max turns into a rate of 1.
        const Decimal rate = std::max(amount("TpoCambio"), Decimal(1));
        // Type 182 is totalled by the amount withheld, the others by MntTotal, both converted to
        // pesos.
        signed_totals[type] += amount(type == 182 ? "MntTotRetenido" : "MntTotal") * rate;
        // Pesos get no leeway. A foreign CFE gets two hundredths of its currency: at a rate of 40
        // that is 0.80 pesos, added up over the type's CFEs.
        leeway[type] += rate == 1 ? 0 : rate * *Decimal::parse("0.02");
    }
    ASSERT_THAT(signed_totals, SizeIs(8));
    for (const SummaryMember& member : summary_members) {
        const int type = member.dgi_type;
        Decimal reported;
        // A summary can hold several totals, and they are added up before the comparison.
        for (const auto& total :
             all_tokens(gettoken(report, member.element), type == 182 ? "TotMntRetenido" : "TotMntTotal")) {
            reported += Decimal::parse(getvalue(total)).value_or(0);
        }
        // The larger of the two differences is the absolute one. For a type that no envelope
        // carried, the map yields 0, so the report must show 0 as well.
        EXPECT_LE(std::max(reported - signed_totals[type], signed_totals[type] - reported), leeway[type])
            << type;
    }
}

TEST_F(PassLoop, AcceptedCfesAreReportedUnderTheTypeTheyWereSignedAsAfterTheirTypeIsRemapped) {
    ticket(1);
    ticket(2);
    run_turns(1);
    ASSERT_EQ(query("SELECT DISTINCT DocuStatDG FROM DOCUME"), "2");
    // The change comes after DGI has accepted both tickets, so a report built from the current
    // mapping would count them as 111.
    sql("UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'");
    clock.set("2025-03-13 02:30:00");
    run_turns(2);

    ASSERT_THAT(dgi.reports(), SizeIs(1));
    EXPECT_EQ(dgi.reports()[0].state, "AR");
    const std::string report = dgi.reports()[0].text;
    Decimal signed_total;
    for (const standin::Envelope& envelope : dgi.envelopes()) {
        EXPECT_EQ(envelope.cfes.at(0).id.type, 101);
        signed_total += Decimal::parse(value_of(envelope.text, "MntTotal")).value_or(0);
    }
    ASSERT_THAT(dgi.envelopes(), SizeIs(2));
    const std::string tickets = gettoken(report, "Rsmn_Tck");
    EXPECT_EQ(value_of(tickets, "CantDocsEmi"), "2");
    EXPECT_EQ(Decimal::parse(value_of(tickets, "TotMntTotal")), signed_total);
    for (const SummaryMember& member : summary_members) {
        // The other summaries must have no totals at all, which rules out tickets counted twice or
        // moved to another type.
        if (member.dgi_type != 101) {
            EXPECT_THAT(all_tokens(gettoken(report, member.element), "TotMntTotal"), IsEmpty())
                << member.element;
        }
    }
}

TEST_F(PassLoop, ANoteNamesTheCfeItAdjustsUnderTheTypeThatCfeWasSignedAs) {
    const DocumentKey ticket_key = ticket(1);
    run_turns(1);
    ASSERT_EQ(state(ticket_key), "2");
    sql("UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'");
    // The note points to the ticket by DocuTip and number, which say nothing of the type; that has
    // to come from the CFE as it was signed.
    const DocumentKey note = add_document(*this, 102, 2);
    set(note, fmt::format("DocuAfcTip = '{}', DocuAfcNro = 1, DocuAfcFch = '{}'", ticket_key.DocuTip,
                          pdgidate(clock.today())));
    run_turns(1);

    ASSERT_THAT(dgi.envelopes(), SizeIs(2));
    const std::string sent = dgi.envelopes()[1].text;
    EXPECT_EQ(value_of(sent, "TipoCFE"), "102");
    const std::string reference = gettoken(sent, "Referencia");
    // DGI knows the ticket as 101, number 1. The current mapping would name 111, a CFE that was
    // never sent.
    EXPECT_EQ(value_of(reference, "TpoDocRef"), "101");
    EXPECT_EQ(value_of(reference, "NroCFERef"), "1");
}

class RegionalValues : public ::testing::TestWithParam<Database>, public WorkingDay {
protected:
    RegionalValues() : WorkingDay(GetParam()) {}
};
TEST_ON_BOTH_DATABASES(RegionalValues);

TEST_P(RegionalValues, StopTheDaemonBeforeTheirRowIsSignedAndTheMendedRowIsSignedInFull) {
    if (GetParam() == Database::postgresql) {  // whose typed columns cannot hold such texts
        sql(R"(ALTER TABLE DOCULI ALTER COLUMN DocuNetoLi TYPE VARCHAR(20);
               ALTER TABLE DOCUME ALTER COLUMN DocuAfcFch TYPE VARCHAR(20);)");
    }
    const DocumentKey key = ticket(1);
    sql("UPDATE DOCULI SET DocuCantid = 1, Precio = 1090.50 WHERE DocuNroLin = 1");
    const std::string advice = ". Revise que el origen de datos no use la configuración regional. Aborting.";
    const struct {
        const char* spoilt;
        const char* mended;
        std::string notice;
    } cases[] = {
        {"UPDATE DOCULI SET DocuNetoLi = '1090,50' WHERE DocuNroLin = 1",
         "UPDATE DOCULI SET DocuNetoLi = '1090.50' WHERE DocuNroLin = 1",
         R"(El valor "1090,50" de DOCULI.DocuNetoLi no es un número con punto decimal)" + advice},
        {"UPDATE DOCUME SET DocuAfcFch = '12/03/2025'", "UPDATE DOCUME SET DocuAfcFch = '2025-03-12'",
         R"(El valor "12/03/2025" de DOCUME.DocuAfcFch no es una fecha AAAA-MM-DD)" + advice},
    };
    // A way out if the bad value goes unnoticed: 666 with the answer no would end the run with 0,
    // and the check for 1 would fail instead of the loop going on for ever.
    person.on_wait = [this](std::chrono::milliseconds time) {
        if (time == 1min) {
            person.type("666");
        }
    };
    for (const auto& [spoilt, mended, notice] : cases) {
        sql(spoilt);
        person.answers = {Answer::no};
        EXPECT_EQ(run_daemon(context), 1);
        EXPECT_EQ(person.notices.back(), notice);
        // The daemon stopped before it signed, so the row is as it was and can be taken again once
        // mended.
        EXPECT_EQ(column(key, "DocuStatDG, DocuXML, DocuSobre"), "0||");
        EXPECT_THAT(dgi.envelopes(), IsEmpty());
        EXPECT_THAT(files.list("EFACTUR", "Sob_*"), IsEmpty());
        sql(mended);
    }

    person.answers = {Answer::no};
    EXPECT_EQ(run_daemon(context), 0);
    EXPECT_EQ(state(key), "2");
    ASSERT_THAT(dgi.envelopes(), SizeIs(1));
    // The cents are there. Reading the text only up to its comma would have given 1090.
    EXPECT_EQ(all_tokens(dgi.envelopes()[0].text, "MontoItem").at(0), "<MontoItem>1090.50</MontoItem>");
}

}  // namespace
}  // namespace demonio
