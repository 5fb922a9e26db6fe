/*
 * Checks the figures that summarise_day draws from the database for one day. The fixture fills the
 * rates, types and clients, add and add_lines put in documents and their lines, and each test
 * compares the returned summaries with amounts worked out by hand. The tests cover which documents
 * belong to the day, the type, branch and date each is counted under, and how its amount is built
 * from lines, discounts, rates and VAT. Problems with single documents are expected as status
 * messages to the person, not as failures.
 */
#include "reporting/day_summary.h"

#include <fmt/core.h>

#include "support/business.h"

namespace demonio {
namespace {

const Date day(2025, 3, 11);

class DaySummary : public ::testing::TestWithParam<Database>, public Business {
protected:
    DaySummary() : Business(GetParam()) {
        // Currency 2 is worth 38 from 1 February and 40 on 11 March, so a converted amount tells
        // which date's rate was used. The two clients share a RUC and differ only in CateTip.
        sql(R"(DELETE FROM COTIZA WHERE Cod_moneda = 2;
               INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz)
               VALUES (2, '2025-02-01', 38), (2, '2025-03-11', 40);
               INSERT INTO VDTIPO VALUES ('NCRFE', 112), ('ERDEE', 182), ('XXXXE', 101), ('FCBOE', 151);
               INSERT INTO DEUDOR (Nro_deudor, Ruc_deudor, CateTip)
               VALUES (1, '214844360018', 1), (2, '214844360018', 2);)");
    }

    /// An accepted peso document of the day, with `changes` made to its row.
    void add(std::string_view type, int number, std::string_view changes = "DocuMerca = 0") {
        // The row is inserted with its usual values and then updated, so `changes` can override
        // any of them, including the state and the dates. It is pasted in as SQL, without quoting.
        sql(fmt::format(R"(INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatDG, DocuFirmaF, DocuFchEmi)
                           VALUES ('{0} A', {1}, 2, '2025-03-11', '2025-03-11');
                           UPDATE DOCUME SET {2} WHERE DocuTip = '{0} A' AND DocuNro = {1};)",
                        type, number, changes));
    }

    void add_lines(std::string_view values) {
        sql(fmt::format(R"(INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, DocuNetoLi, Por_iva, DLinIndFac,
                                               DocuCantid, Precio) VALUES {};)",
                        values));
    }
};
TEST_ON_BOTH_DATABASES(DaySummary);

TEST_P(DaySummary, CoversTheDaysSignedDocumentsAndNoOthers) {
    // Added in descending order, yet tickets 1 to 3 must form a single range. Tickets 4 to 7 drop
    // out through a DocuStatus of -1, a state of 0 or -2, and a later signing date.
    add("FCTKE", 3);
    add("FCTKE", 2, "DocuStatus = -8, DocuStatDG = -3, DocuMerca = 50");
    add("FCTKE", 1, "DocuStatDG = 1, DocuMerca = 10");
    add("FCTKE", 4, "DocuStatus = -1");
    add("FCTKE", 5, "DocuStatDG = 0");
    add("FCTKE", 6, "DocuStatDG = -2");
    add("FCTKE", 7, "DocuFirmaF = '2025-03-12'");
    add("XXXXE", 8);
    add("FCZZE", 9);
    add("FCBOE", 10);

    const ReporteDefType report = summarise_day(context, day);

    EXPECT_EQ(report.caratula.cantcomprobantes, 4);
    const auto& tickets = report.resm_tck.rsmndata;
    ASSERT_EQ(tickets.rngdocsutil.size(), 1);
    EXPECT_EQ(tickets.rngdocsutil[0].nrohasta, 3);
    // Ticket 2, in state -3, keeps its number in the range, but its 50 is not part of the total.
    // The 10 comes from ticket 1 alone.
    EXPECT_EQ(tickets.montos.at(0).totmnttotal, 10);
    EXPECT_THAT(
        person.statuses,
        ::testing::ElementsAre("Reporte Diario: FCBOE A      10 es del tipo 151, que no tiene resumen"));
}

TEST_P(DaySummary, PutsEachDocumentUnderTheTypeItWasSignedAsItsBranchAndDate) {
    sql("INSERT INTO SUCU (SucuCod, SucuCDGI) VALUES (2, 9), (3, 0);");
    add("NCRFE", 1);  // such a note is refused without a RUC, but may have been signed before it went
    add("NCRFE", 2, "Nro_deudor = 2");
    add("NCRFE", 3, "Nro_deudor = 1");
    add("FCEXE", 4, "DocuMerca = 7");
    // Branch 2 is reported by its SucuCDGI, 9. Branch 3 has 0 there, so its own code 3 is used.
    // The two also differ in date, which gives two separate items.
    add("REMIE", 5, "SucuCod = 2");
    add("REMIE", 6, "SucuCod = 3, DocuFchEmi = '2025-03-10'");

    const ReporteDefType report = summarise_day(context, day);

    EXPECT_EQ(report.rf_ncredito.rsmndata.cantdocsemi, 3);
    EXPECT_EQ(report.rt_ncredito.tipocomp, 0);
    EXPECT_EQ(report.rf_exp.rsmndata.montos.at(0).totmnttotal, 7);
    const auto& items = report.rsmn_rem.rsmndata.montos;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(fmt::format("{} {}, {} {}", items[0].codsuc, items[0].fecha, items[1].codsuc, items[1].fecha),
              "9 2025-03-11, 3 2025-03-10");
}

TEST_P(DaySummary, ACfeCountsUnderTheTypeInItsSignedTextWhateverVdtipoGivesSince) {
    // As DGI's acceptance leaves them: the envelope, DGI's query after it, and its IdReceptor in DocuIdResp.
    const auto accepted = [](int TipoCFE, std::string_view IdReceptor) {
        return fmt::format(
            "DocuIdResp = {1}, DocuXML = '<EnvioCFE><Caratula><Idemisor>{0}0000001</Idemisor></Caratula>"
            "<CFE version=\"1.0\"><eTck><Encabezado><IdDoc><TipoCFE>{0}</TipoCFE></IdDoc></Encabezado></eTck>"
            "</CFE></EnvioCFE>\r\n<Fechahora>2025-03-11T09:31:00-03:00</Fechahora>\r\n<ConsultaCFE>"
            "<IdReceptor>{1}</IdReceptor><Token>x</Token></ConsultaCFE>\r\n'",
            TipoCFE, IdReceptor);
    };
    add("FCTKE", 1, accepted(101, "10000001"));
    // The number also begins with 111, the type that VDTIPO gives after the remap below, and still
    // the ticket must count as a 101.
    add("FCTKE", 2, accepted(101, "1110000002"));  // whose last seven digits are the document's number
    add("FCTKE", 3, "DocuXML = '<CFE><eTck><TipoCFE> 101 </TipoCFE></eTck></CFE>', DocuIdResp = 3");
    add("FCTKE", 4);  // signed by another program, which kept no CFE
    add("FCTKE", 5, "DocuXML = '<ACKCFE_Det><TipoCFE>101</TipoCFE></ACKCFE_Det>'");
    add("FCTKE", 6, "DocuXML = '<CFE><eTck><TipoCFE>109</TipoCFE></eTck></CFE>'");  // no type of DGI's
    add("NCRFE", 7, accepted(102, "10000007"));  // VDTIPO gave it 102 when it was signed
    // Runs once the rows exist. From here on a document without a usable type in its signed text
    // counts as 111.
    sql("UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'");

    const ReporteDefType report = summarise_day(context, day);

    // Tickets 1 to 3 keep the signed 101, spaces around it included. Tickets 4 to 6 have no CFE, a
    // TipoCFE outside any CFE, or the unusable 109, and move to 111 as a range that starts at 4.
    // The note keeps its 102.
    const auto& tickets = report.resm_tck.rsmndata;
    EXPECT_EQ(tickets.cantdocsemi, 3);
    ASSERT_EQ(tickets.rngdocsutil.size(), 1);
    EXPECT_EQ(tickets.rngdocsutil[0].nrohasta, 3);
    EXPECT_EQ(report.rsmn_fac.rsmndata.cantdocsemi, 3);
    EXPECT_EQ(report.rsmn_fac.rsmndata.rngdocsutil.at(0).nrodesde, 4);
    EXPECT_EQ(report.rt_ncredito.rsmndata.cantdocsemi, 1);
    EXPECT_EQ(report.rf_ncredito.rsmndata.cantdocsemi, 0);
}

TEST_P(DaySummary, SumsLinesDiscountsAndWithholdings) {
    add("FCTKE", 1, "DocuMerca = 999, Nro_deudor = 1");  // a ticket by its type, though its client has a RUC
    add("FCFAE", 1, "Nro_deudor = 1, DocuDto1 = 10, DocuDto2 = 5, DocuMerca = 1000, DocuPorIva = 22");
    add("ERESE", 1);
    add("ERDEE", 2);
    add_lines(R"(('FCTKE A', 1, 0, 999, 22, 3, 1, 1), ('FCTKE A', 1, 1, 100, 22, 3, 1, 1),
                 ('FCTKE A', 1, 2, 50, 10, 2, 1, 1), ('FCTKE A', 1, 3, 20, 0, 1, 1, 1),
                 ('FCTKE A', 1, 4, 31080.01, 22, 6, 1, 1),
                 ('ERESE A', 1, 1, 0, 22, 0, 2, 500), ('ERESE A', 1, 2, 300, 10, 0, 1, 1),
                 ('ERDEE A', 2, 1, 0, 5, 0, 1, 100))");

    const ReporteDefType report = summarise_day(context, day);

    EXPECT_EQ(report.resm_tck.rsmndata.montos.at(0).totmnttotal, 197);
    EXPECT_EQ(report.resm_tck.rsmndata.cantdocsmay_topeui, 1);  // 5,000 UI are 31,250 pesos
    // The discounts apply one after the other: 1000 x 0.90 x 0.95 = 855, and 855 x 1.22 = 1043.10.
    // Adding them up to 15 percent would give 1037.00.
    EXPECT_EQ(report.rsmn_fac.rsmndata.montos.at(0).totmnttotal.text(2), "1043.10");
    // A line without a net amount uses quantity times price: 2 x 500 x 22% = 220. The next uses
    // its net: 300 x 10% = 30. The ERDEE document takes 100 x 5% = 5 off again.
    EXPECT_EQ(report.rsmn_resg.rsmndata.montos.at(0).totmntretenido, 220 + 30 - 5);
}

TEST_P(DaySummary, TheLimitWasTenThousandUiUntilOctober2022) {
    // At 6.25 pesos per UI, as 31,250 for 5,000 implies, 40,000 pesos are 6,400 UI: under the old
    // limit and over the new one. Both tickets keep the same issue date, so only the day of
    // signing separates them.
    add("FCTKE", 1, "DocuMerca = 40000, DocuFirmaF = '2022-10-31'");
    add("FCTKE", 2, "DocuMerca = 40000, DocuFirmaF = '2022-11-01'");
    EXPECT_EQ(summarise_day(context, {2022, 10, 31}).resm_tck.rsmndata.cantdocsmay_topeui, 0);
    EXPECT_EQ(summarise_day(context, {2022, 11, 1}).resm_tck.rsmndata.cantdocsmay_topeui, 1);
}

TEST_P(DaySummary, ConvertsEachDocumentAtTheRateOfItsOwnDate) {
    sql(R"(INSERT INTO FOLDER VALUES ('EXPO', 1, '2025-02-10');
           INSERT INTO IVAHIS VALUES (1, '2025-03-01', 23);)");
    add("FCEXE", 1, "DocuMoneda = 2, DocuMerca = 10.50, DocuDto1 = 10");
    add("FCEXE", 2, "DocuMoneda = 2, DocuMerca = 10, CarpTipo = 'EXPO', CarpNro = 1");
    add("NCTKE", 1, "DocuMoneda = 2, DocuMerca = 10, DocuPorIva = 22, DocuAfcFch = '2025-02-10'");
    add("NCFAE", 1, "DocuMoneda = 2, DocuMerca = 10, DocuCotiza = 35");
    add("FCTKE", 1, "DocuMoneda = 3, DocuMerca = 10, DocuCotiza = 45");
    add("FCTKE", 2, "DocuMoneda = 3, DocuMerca = 10");

    const ReporteDefType report = summarise_day(context, day);

    const auto& exports = report.rf_exp.rsmndata.montos;
    ASSERT_EQ(exports.size(), 2);
    // 10.50 x 40 = 420, so the discount in DocuDto1 is not taken off an export.
    EXPECT_EQ(exports[0].totmntexpyasim, 420);
    // The folder's date, 10 February, gives both the rate of 38 and the date of the item.
    EXPECT_EQ(exports[1].totmntexpyasim, 380);
    EXPECT_EQ(exports[1].fecha, "2025-02-10");
    // The note goes by the date in DocuAfcFch: 10 x 38 x 1.22 = 463.60. The rate of 40 and the VAT
    // of 23 percent, both from March, must not be used.
    EXPECT_EQ(report.rt_ncredito.rsmndata.montos.at(0).totmnttotal.text(2), "463.60");
    // A rate in the document itself, 35, goes before the table's 40. Currency 3 has no rate in the
    // fixture's own rows, so the ticket with 45 gives 450 and the one without is left out and
    // reported.
    EXPECT_EQ(report.rf_ncredito.rsmndata.montos.at(0).totmnttotal, 350);
    EXPECT_EQ(report.resm_tck.rsmndata.montos.at(0).totmnttotal, 450);
    EXPECT_THAT(person.statuses,
                ::testing::ElementsAre(::testing::HasSubstr("FCTKE A       2 no tiene cotización")));
}

TEST_P(DaySummary, ADateWithoutVatRatesTakesThoseOfTheDocumentBefore) {
    // This ticket has no amount of its own to check. It is there to be read first, so that its VAT
    // rates are at hand when the note's date of 2001 yields none, and 100 becomes 122.
    add("FCTKE", 1);
    add("NCTKE", 1, "DocuMerca = 100, DocuPorIva = 22, DocuAfcFch = '2001-01-01'");
    EXPECT_EQ(summarise_day(context, day).rt_ncredito.rsmndata.montos.at(0).totmnttotal, 122);
}

TEST_P(DaySummary, ALargeDayOfTwoBranchesCountsEveryDocumentAndLineOnce) {
    // Even numbers go to branch 1 and odd ones to branch 2, and each document has one line worth
    // its own number. A document or line that is skipped or read twice therefore changes a sum.
    sql(R"(INSERT INTO DOCUME (DocuTip, DocuNro, SucuCod, DocuStatDG, DocuFirmaF, DocuFchEmi)
           WITH RECURSIVE numbers(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM numbers WHERE n < 2102)
           SELECT 'FCTKE A', n, 1 + n % 2, 2, '2025-03-11', '2025-03-11' FROM numbers;
           INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, DocuNetoLi)
           SELECT DocuTip, DocuNro, 1, DocuNro FROM DOCUME;
           UPDATE DOCUME SET DocuStatus = -1 WHERE DocuNro = 2;)");

    const auto tickets = summarise_day(context, day).resm_tck.rsmndata;

    EXPECT_EQ(tickets.cantdocsemi, 2101);
    ASSERT_EQ(tickets.montos.size(), 2);
    // The even numbers from 2 to 2102 add up to 1051 x 1052, less the excluded document 2. The
    // 1051 odd numbers add up to 1051 squared.
    EXPECT_EQ(tickets.montos[0].totmnttotal, 1051 * 1052 - 2);
    EXPECT_EQ(tickets.montos[1].totmnttotal, 1051 * 1051);
}

}  // namespace
}  // namespace demonio
