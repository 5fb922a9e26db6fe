/*
 * Checks the pass that brings the daily reports into line with what DGI holds. For each date in a
 * window, pdaemdgi10 asks DGI for the reports, records their status and last sequence in COTIZA
 * under currency 98, and writes a new report into EFACTUR where one is needed; pdaemdgi4 then
 * posts those files. pstatrep, tested by itself at the end, does the lookup for one date. The
 * tests seed DGI or the record, run a pass and compare both the record and the waiting files.
 */
#include "reporting/reconciliation.h"

#include "base/xml_text.h"
#include "reporting/report_posting.h"
#include "signing/certificate.h"
#include "support/business.h"

namespace demonio {
namespace {

using standin::Action;
using standin::Behaviour;

/// Today is 12 March, so the window ends on 2 March.
class Reconciliation : public ::testing::TestWithParam<Database>, public Business {
protected:
    Reconciliation() : Business(GetParam()) { sql("UPDATE EMPRES SET EmprAlElec = '2025-02-25';"); }

    /// Month, day and sequence of each report that waits.
    std::string waiting() {
        std::string text;
        for (const std::string& name : names_in("EFACTUR")) {
            // Rep_211234560019_2025 takes 21 characters and .xml another 4, so
            // Rep_211234560019_20250226_4.xml gives 0226_4. A RUC of another length would shift
            // the cut.
            text += name.substr(21, name.size() - 25) + ' ';
        }
        return text;
    }

    // One line per date, the status before the bar and the sequence after it.
    std::string recorded() {
        return query("SELECT Arbitraje_, MoneIndice FROM COTIZA WHERE Cod_moneda = 98 ORDER BY Fecha_coti");
    }
};
TEST_ON_BOTH_DATABASES(Reconciliation);

TEST_P(Reconciliation, ResendsTheDatesThatDgiLacksOrDidNotAccept) {
    dgi.seed_reports("2025-02-25", {"BR", "AR"});
    dgi.seed_reports("2025-02-26", {"AR", "BR", "BR"});
    dgi.seed_reports("2025-02-27", std::vector<std::string>(10, "BR"));
    dgi.seed_reports("2025-02-28", {"ER"});
    dgi.seed_reports("2025-03-01", {"BR", "DR", "BR"});

    pdaemdgi10(context);
    // 26 February ends in a rejection after three sends and waits as sequence 4, and 28 February
    // waits as 2. The ten rejections of 27 February and the DR of 1 March are not followed by
    // another. 2 March is unknown to DGI, so it gets sequence 1 but no row yet.
    EXPECT_EQ(recorded(), "1|2\n2|3\n2|10\n5|1\n4|2");
    EXPECT_EQ(waiting(), "0226_4 0228_2 0302_1 ");

    pdaemdgi4(context);
    pdaemdgi10(context);
    EXPECT_EQ(recorded(), "1|2\n1|4\n2|10\n1|2\n4|2\n1|1");
    EXPECT_EQ(waiting(), "");
}

TEST_P(Reconciliation, GoesByTheRecordWhenDgiIsSilent) {
    sql(R"(UPDATE EMPRES SET EmprAlElec = '2025-02-28';
           INSERT INTO COTIZA VALUES (98, '2025-02-28', 0, 1, 1), (98, '2025-03-01', 0, 2, 3);)");
    dgi.set_behaviour(Behaviour::silent);

    pdaemdgi10(context);

    // The settled date is left alone, the rejected one goes on from 3 to 4, and 2 March, which has
    // no record, gets an empty row and a first report.
    EXPECT_EQ(recorded(), "1|1\n2|3\n0|0");
    EXPECT_EQ(waiting(), "0301_4 0302_1 ");
}

TEST_P(Reconciliation, AConfirmedEscLeavesEachPassOneDate) {
    ASSERT_NE(pgetcertemp(context), "");
    person.keys = {'x', escape_key};  // the first key goes to the certificate's lookup
    person.answers = {Answer::yes};

    pdaemdgi10(context);

    // The date in progress is still finished, with its query and its report, before the pass ends.
    EXPECT_EQ(dgi.requests(Action::statrep).size(), 1);
    EXPECT_EQ(waiting(), "0225_1 ");
}

TEST(ReportWindow, ReachesFromAHundredToTenDaysBack) {
    Business business;
    // One day after the window's end, so there is nothing to ask about.
    business.sql("UPDATE EMPRES SET EmprAlElec = '2025-03-03';");
    pdaemdgi10(business.context);
    EXPECT_TRUE(business.dgi.requests().empty());

    business.sql("UPDATE EMPRES SET EmprAlElec = '2020-01-01';");
    pdaemdgi10(business.context);
    const auto names = business.names_in("EFACTUR");
    // 2 December is 100 days before 12 March and 2 March is 10 days before it. With both ends
    // included that makes 91 dates.
    ASSERT_EQ(names.size(), 91);
    EXPECT_EQ(names.front(), "Rep_211234560019_20241202_1.xml");
}

TEST(ReportSends, AtMost99AreExaminedAndAnEmptyListChangesNothing) {
    Business business;
    ASSERT_NE(pgetcertemp(business.context), "");
    const ReportState passed{ReportStatus::settled, 7};
    EXPECT_EQ(pstatrep(business.context, {2025, 3, 1}, passed), passed);

    business.dgi.seed_reports("2025-03-01", std::vector<std::string>(99, "BR"));
    // These become sends 100 and 101. The result must stay at the rejection of send 99, although
    // an acceptance comes right after it.
    business.dgi.seed_reports("2025-03-01", {"AR", "DR"});
    EXPECT_EQ(pstatrep(business.context, {2025, 3, 1}), (ReportState{ReportStatus::rejected, 99}));
    EXPECT_EQ(value_of(business.dgi.requests().at(2).data, "Secuencia"), "100");
}

}  // namespace
}  // namespace demonio
