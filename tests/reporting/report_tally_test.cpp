#include "reporting/report_tally.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "standin/checks.h"
#include "support/workplace.h"

namespace demonio {
namespace {

std::string text_of(const std::vector<RDU_Item>& ranges) {
    std::string text;
    for (const RDU_Item& range : ranges) {
        text += fmt::format("{}{}-{} ", range.serie, range.nrodesde, range.nrohasta);
    }
    return text;
}

ReportEntry entry(int dgi_type, int number, DgiState state = DgiState::accepted) {
    return {.key = {"FCTKE A", number},
            .dgi_type = dgi_type,
            .ticket = true,
            .state = state,
            .branch = 1,
            .issue_date = {2025, 3, 11},
            .export_date = {2025, 3, 1},
            .basic_percent = 22,
            .minimum_percent = 10};
}

TEST(NumberRanges, FollowTheOrderOfArrivalWithinEachSeries) {
    NumberRanges ranges;
    for (const auto& [series, number] : std::vector<std::pair<std::string, int>>{
             {" C", 5}, {" C", 3}, {" C", 4}, {" A", 6}, {"C ", 6}, {" C", 4}, {" C", 5}, {" C", 5}}) {
        ranges.add({"FCTKE" + series, number});
    }
    EXPECT_EQ(text_of(std::move(ranges).finish()), "C5-6 C3-5 A6-6 C4-5 ");
}

TEST(NumberRanges, AreJoinedWhenDgiWouldRefuseSoMany) {
    NumberRanges ranges;
    for (const int branch : {1, 2}) {
        for (int number = branch; number <= 20'002; number += 2) {
            ranges.add({"FCTKE A", number});
        }
    }
    ranges.add({"FCTKE A", 20'004});
    ranges.add({"FCTKE B", 20'005});
    EXPECT_EQ(text_of(std::move(ranges).finish()), "A1-20002 A20004-20004 B20005-20005 ");
}

TEST(ReportTally, CountsIssuedAnnulledAndContingencyDocuments) {
    ReportTally tally(0);
    int number = 0;
    for (const DgiState state :
         {DgiState::accepted, DgiState::rejected, DgiState::annulled, DgiState::pending}) {
        tally.add(entry(101, ++number, state));
        tally.add(entry(201, number, state));
    }
    EXPECT_FALSE(tally.add(entry(151, 1)));
    const ReporteDefType report = std::move(tally).finish();

    const auto& tickets = report.resm_tck.rsmndata;
    EXPECT_EQ(std::tuple(tickets.cantdocsutil, tickets.cantdocsemi, tickets.cantdocsanulados),
              std::tuple(4, 2, 2));
    EXPECT_EQ(text_of(tickets.rngdocsutil), "A1-4 ");
    EXPECT_EQ(text_of(tickets.rngdocsanulados), "A2-3 ");
    EXPECT_EQ(report.rt_cont.rsmndata.cantcfcemi, 4);
    EXPECT_EQ(text_of(report.rt_cont.rsmndata.rngdocsutil), "");
    EXPECT_EQ(report.caratula.cantcomprobantes, 9);
}

TEST(ReportTally, TaxesEachDocumentAtItsOwnRateAndCountsOnlyTicketsAboveTheLimit) {
    ReportTally tally(170);
    ReportEntry ticket = entry(101, 1);
    ticket.amounts = {.net = 170, .basic = 100, .minimum = 50, .exempt = 20};
    tally.add(ticket);
    ticket.basic_percent = 23;
    ticket.amounts = {.net = *Decimal::parse("170.01"), .basic = *Decimal::parse("0.50")};
    tally.add(ticket);
    ticket.branch = 2;
    ticket.ticket = false;
    tally.add(ticket);
    const auto data = std::move(tally).finish().resm_tck.rsmndata;

    EXPECT_EQ(data.cantdocsmay_topeui, 1);
    ASSERT_EQ(data.montos.size(), 2);
    const Mnts_FyT_Item& item = data.montos[0];
    EXPECT_EQ(item.ivatasabas, 22);
    EXPECT_EQ(item.mntivatasabas.text(2), "22.12");
    EXPECT_EQ(item.mntivatasamin, 5);
    EXPECT_EQ(item.totmntivatasabas.text(2), "100.50");
    EXPECT_EQ(item.totmntivatasamin, 50);
    EXPECT_EQ(item.totmntnogrv, 20);
    EXPECT_EQ(item.totmnttotal.text(2), "197.62");
}

TEST(ReportTally, EverySummaryIsWrittenAsTheSchemaWantsAndIsReadBack) {
    ReportTally tally(0);
    for (const SummaryMember& summary : summary_members) {
        ReportEntry issued = entry(summary.dgi_type, 1);
        issued.minimum_percent = 0;
        issued.amounts = {.net = 9, .basic = 1, .minimum = 2, .exempt = 3, .retention = -4, .exported = 5};
        tally.add(issued);
        tally.add(entry(summary.dgi_type, 2, DgiState::rejected));
    }
    ReporteDefType report = std::move(tally).finish();
    report.caratula = {"1.0", "211234560019", "2025-03-11", 1, "2025-03-12T05:00:00Z", 52};
    const std::string xml = report.toxml();

    EXPECT_EQ(all_tokens(xml, "RsmnData").size(), 26);
    EXPECT_EQ(all_tokens(xml, "CantDocsMay_topeUI").size(), 8);
    const std::string signature = R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"></Signature>)";
    EXPECT_EQ(
        standin::check_schema(strt(xml, "</Reporte>", signature + "</Reporte>"), "ReporteDiarioCFE.xsd"), "");
    ReporteDefType read;
    ASSERT_TRUE(read.fromstring(xml));
    EXPECT_EQ(read.toxml(), xml);
}

}  // namespace
}  // namespace demonio
