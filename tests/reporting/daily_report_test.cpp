/*
 * Follows the daily report from its making to its filing. prepdiar writes a numbered file into
 * EFACTUR, and pdaemdgi4 posts what waits there and moves it to ACEPTADS or RECHAZDS according to
 * DGI's answer. The folders are the state the two share: a waiting file stops prepdiar from
 * writing another, an accepted one closes the day, and a rejected one leads to the next sequence.
 * Several tests therefore alternate the two calls and then compare what DGI received with what
 * lies in each folder.
 */
#include "reporting/daily_report.h"

#include "base/text.h"
#include "documents/report.h"
#include "reporting/report_posting.h"
#include "reporting_business.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Date day(2025, 3, 11);

class Report : public ::testing::Test, public ReportingBusiness {
protected:
    // The start date has to lie before the reported days, because prepdiar answers before_start
    // for anything earlier.
    Report() { sql("UPDATE EMPRES SET EmprAlElec = '2025-01-01';"); }

    // Gives the name as it is after filing, with a small rep_. The file that waits in EFACTUR
    // starts with Rep_, so this does not match a waiting report.
    [[nodiscard]] std::string name(int sequence) const {
        return fmt::format("rep_{}_20250311_{}.xml", ruc, sequence);
    }

    /// The sequence and state of each report that reached DGI.
    [[nodiscard]] std::string sends() const {
        std::string text;
        for (const standin::Report& report : dgi.reports()) {
            text += fmt::format("{}{} ", report.sequence, report.state);
        }
        return text;
    }
};

TEST_F(Report, IsWrittenOnceThenPostedAndFiled) {
    add_ticket(1, 2);
    const DailyReport report = prepdiar(context, day);
    ASSERT_EQ(report.result, ReportResult::written);
    EXPECT_EQ(file_name_of(report.path), "Rep_211234560019_20250311_1.xml");
    EXPECT_EQ(prepdiar(context, day).result, ReportResult::still_waiting);
    const std::string text = readstringfromfile(files, report.path);
    EXPECT_EQ(value_of(text, "TotMntTotal"), "122.00");

    EXPECT_EQ(pdaemdgi4(context), ReportPostingResult::done);

    EXPECT_EQ(sends(), "1AR ");
    EXPECT_EQ(dgi.reports().at(0).date, "2025-03-11");
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    EXPECT_THAT(names_in("EFACTUR/ACEPTADS"), ElementsAre(name(1)));
    EXPECT_EQ(files.read("EFACTUR/ACEPTADS/" + name(1)), text);
    EXPECT_EQ(prepdiar(context, day).result, ReportResult::already_accepted);
    // Naming the sequence makes prepdiar write again for a day that is already accepted.
    EXPECT_EQ(prepdiar(context, day, 1).result, ReportResult::written);
}

TEST_F(Report, ARejectedOneIsFiledWithItsAnswerAndFollowedByTheNextSequence) {
    dgi.reject_next_report();
    // Pass one sends sequence 1 and has it rejected, pass two writes and sends sequence 2, and
    // pass three finds the day accepted and sends nothing.
    for (int pass = 0; pass < 3; ++pass) {
        prepdiar(context, day);
        pdaemdgi4(context);
    }
    EXPECT_EQ(sends(), "1BR 2AR ");
    EXPECT_THAT(names_in("EFACTUR/RECHAZDS"),
                ::testing::UnorderedElementsAre("M_10000001_" + name(1), name(1)));
    EXPECT_THAT(names_in("EFACTUR/ACEPTADS"), ElementsAre(name(2)));
}

TEST_F(Report, DgisReceiptNumberCannotLeadTheAnswerOutOfItsFolder) {
    // Answers every call with a rejection whose receipt number contains path separators. The
    // answer's file is named after that number, and only the digit 5 may survive in it.
    struct TamperedDgi : WebService {
        bool available() override { return true; }
        HttpAnswer get(Server /*server*/, std::string_view /*url*/) override { return {}; }
        std::string callws(Server, std::string_view, std::string_view, std::string_view,
                           std::string_view) override {
            return xml_element("xmlData",
                               xml_escape("<Caratula><IDReceptor> /../../5 </IDReceptor></Caratula>"
                                          "<Estado>BR</Estado>"));
        }
    } tampered;
    // Shares everything with the normal context except the web service, so the report is prepared
    // as usual and only its posting meets the altered answer.
    Context misled{settings, host, clock, person, store, files, tampered, context.mail};
    prepdiar(context, day);

    pdaemdgi4(misled);

    EXPECT_THAT(names_in("EFACTUR/RECHAZDS"), ::testing::UnorderedElementsAre("M_5_" + name(1), name(1)));
}

TEST_F(Report, ALostAnswerEndsWithAnAcceptedReportAndNoMoreSends) {
    dgi.lose_next_answer(Action::reporte);
    // DGI accepts sequence 1 but the answer is lost, so the file stays and is sent again in pass
    // two. DGI rejects the repeat, pass three sends sequence 2, which is accepted, and the last
    // two passes send nothing.
    for (int pass = 0; pass < 5; ++pass) {
        prepdiar(context, day);
        pdaemdgi4(context);
    }
    EXPECT_EQ(sends(), "1AR 1BR 2AR ");
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
}

TEST_F(Report, WaitsWhileItHasNoAnswerOrCannotBeFiled) {
    prepdiar(context, day - 1);
    prepdiar(context, day);
    folder.put("EFACTUR/rep_vacio.xml", "  ");
    folder.put("EFACTUR/sob_1.xml", "<EnvioCFE/>");
    // The lost answer belongs to 10 March, the first report posted. The one for 11 March must
    // still go out and be filed, while the blank file and the one not named as a report are not
    // sent, which leaves two sends.
    dgi.lose_next_answer(Action::reporte);

    EXPECT_EQ(pdaemdgi4(context), ReportPostingResult::dgi_silent);
    EXPECT_EQ(dgi.reports().size(), 2);
    EXPECT_THAT(names_in("EFACTUR/ACEPTADS"), ElementsAre(name(1)));

    // The resent report of 10 March is now rejected as a repeat, but its folder is gone. It has to
    // stay in EFACTUR rather than be lost.
    std::filesystem::remove(folder.path() / "EFACTUR/RECHAZDS");
    EXPECT_EQ(pdaemdgi4(context), ReportPostingResult::done);
    EXPECT_THAT(names_in("EFACTUR"), ::testing::Contains("Rep_211234560019_20250310_1.xml"));
}

TEST_F(Report, CountsTheStatesThatDgiGivesUntilItFallsSilent) {
    for (const int number : {1, 2, 3, 4}) {
        add_ticket(number, 1);
    }
    // Tickets 1 and 2 get their verdicts, the third query gets no answer, and ticket 4 keeps 1
    // although DGI would reject it, since asking ends with the first silence. The three that are
    // not rejected make 3 x 122 = 366.
    deliver(1, "AE", "AE");
    deliver(2, "BE", "BE");
    deliver(3, "", "");
    deliver(4, "BE", "BE");

    ReporteDefType report;
    ASSERT_TRUE(report.fromxml(files, prepdiar(context, day).path));

    EXPECT_EQ(query("SELECT DocuStatDG FROM DOCUME ORDER BY DocuNro"), "2\n-1\n1\n1");
    EXPECT_EQ(report.resm_tck.rsmndata.cantdocsanulados, 1);
    EXPECT_EQ(report.resm_tck.rsmndata.montos.at(0).totmnttotal, 366);
}

TEST_F(Report, AStopRequestWhileDgiIsAskedLeavesNoFile) {
    add_ticket(1, 1);
    add_ticket(2, 1);
    // The stop comes with the first status message, in the middle of the queries, so at most one
    // may have gone out.
    person.on_status = [&](std::string_view) { person.stop = true; };

    EXPECT_EQ(prepdiar(context, day).result, ReportResult::not_written);
    EXPECT_LE(dgi.requests(Action::statcfe).size(), 1);
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
}

TEST_F(Report, ACertificateThatExpiresMeanwhileLeavesNoFile) {
    add_ticket(1, 1);
    // Moves the clock while DGI is being asked. The certificate is valid when prepdiar begins and
    // has expired by the time the report would be written.
    person.on_status = [&](std::string_view) { clock.set("2200-01-01 02:00:00"); };

    const DailyReport report = prepdiar(context, day);

    EXPECT_EQ(report.result, ReportResult::not_written);
    EXPECT_EQ(report.path, "");
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
}

TEST_F(Report, NeedsTheStartDateTheFolderAndTheCertificate) {
    sql("UPDATE EMPRES SET EmprAlElec = '2025-03-11';");
    EXPECT_EQ(prepdiar(context, day - 1).result, ReportResult::before_start);
    std::filesystem::remove_all(folder.path() / "EFACTUR");
    EXPECT_EQ(prepdiar(context, day).result, ReportResult::no_folder);
    // The folder is still missing here, yet the answer changes to no_certificate, which shows that
    // the certificate is checked before the folder.
    xCrypClose(context);
    files.remove("empresa.pem");
    EXPECT_EQ(prepdiar(context, day).result, ReportResult::no_certificate);
    EXPECT_EQ(pdaemdgi4(context), ReportPostingResult::no_certificate);
}

}  // namespace
}  // namespace demonio
