/*
 * Tests the small lookups that other parts build on: folders, company facts, the user and branch,
 * CAE ranges, payment terms, exchange rates and VAT. The tests fill tables with sql, call the
 * lookup through the shared context and compare its answer, with extra rows that a wrong choice
 * would pick up. Many lookups fall back on a passed or empty value when no row fits. Several tests
 * also call keep_cancelling, to see what a lookup returns when the person at the keyboard stops it
 * halfway.
 */
#include "base/text.h"
#include "refdata/audit.h"
#include "refdata/cae.h"
#include "refdata/company.h"
#include "refdata/currencies.h"
#include "refdata/document_types.h"
#include "refdata/folders.h"
#include "refdata/identity.h"
#include "refdata/payment_terms.h"
#include "refdata/vat.h"
#include "support/workplace.h"

namespace demonio {
namespace {

class Lookups : public OnBothDatabases {
protected:
    /// Esc, confirmed, after every row that is read from now on.
    void keep_cancelling() {
        person.keys.assign(20, escape_key);
        person.answers.assign(20, Answer::yes);
    }
};
TEST_ON_BOTH_DATABASES(Lookups);

TEST_P(Lookups, AFolderBaseIsTheWorkstationsElseItsBranchs) {
    EXPECT_EQ(ppathimag(context, "EFACTUR"), "\\EFACTUR\\");
    // The workstation has a folder of its own for photos, with blanks in front, and its branch 2
    // has one for the DGI files. NO stands in a path column for no folder. One base ends in a
    // backslash and the other does not, yet both results have a single separator.
    sql(R"(INSERT INTO LOGIN (LogiWkSt, SucuCod, WkStFProPa) VALUES ('PC01', 2, '  D:\FOTOS');
           INSERT INTO SUCU (SucuCod, SucuFProPa, SucuDGIPat) VALUES (2, 'NO', 'D:\FE\'), (0, 'NO', 'NO');
           INSERT INTO EMPRES (Cod_empres) VALUES (7))");
    EXPECT_EQ(ppathimag(context, "FOTOPRO"), R"(D:\FOTOS\FOTOPRO\)");
    EXPECT_EQ(invoice_folders(context).received, R"(D:\FE\EFACTUR\RECIBIDS\)");
    EXPECT_EQ(ppathimag(context, "FOTOPER"), "\\FOTOPER\\");
    EXPECT_EQ(ppathimag(context, "OTRA"), "\\OTRA\\");
    // Branch 0 has NO in both columns, so the result falls back to the bare folder, as before
    // there were rows.
    sql("UPDATE LOGIN SET SucuCod = 0");
    EXPECT_EQ(ppathimag(context, "EFACTUR"), "\\EFACTUR\\");
}

TEST_P(Lookups, CompanyFactsKeepWhatWasPassedWhenThereIsNoRow) {
    // Without a row the passed value comes back as it is.
    EXPECT_EQ(pgetnemp(context, "antes"), "antes");
    EXPECT_EQ(pconaux(context, "?"), "?");
    sql(R"(INSERT INTO EMPRES (Cod_empres, Des_empres, Ruc_empres) VALUES (0, 'ÑANDÚ', ' 211');
           INSERT INTO SUCU (SucuCod, SucuRuc) VALUES (1, ''), (2, '222');
           INSERT INTO CONPRE (Con_pre, AuxGCI) VALUES (0, 'S'))");
    EXPECT_EQ(pgetnemp(context), fit("ÑANDÚ", 40));
    EXPECT_EQ(pconaux(context), "S");
    EXPECT_EQ(pgetruc(context), "211");
    // Branch 1 has an empty number, so the company's is used. Branch 2 has its own, and branch 9
    // has no row, which leaves the value that was passed.
    EXPECT_EQ(pgetruc(context, 1), "211");
    EXPECT_EQ(pgetruc(context, 2), fit("222", 14));
    EXPECT_EQ(pgetruc(context, 9, "999"), "999");
}

TEST_P(Lookups, UserBranchAndAuditFollowTheIdentityMode) {
    // Longer than the ten characters a workstation name is compared by: it finds the LOGIN row of
    // MOSTRADOR-.
    host.computer_name = "MOSTRADOR-NORTE";
    clock.set("2025-03-12 09:05:03");
    EXPECT_EQ(pgetsucu(context, 5), 5);
    // Both maria rows have the same UsuaWNom, but the workstation OTRA is not in LOGIN, so user 4
    // is the one to find. The first ten characters of her UsuaWkSt are CAJA and blanks; the rest
    // must be ignored.
    sql(R"(INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('MOSTRADOR-', 667, 1), ('CAJA', 0, 2);
           INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaWNom, UsuaWkSt)
           VALUES (667, 'DEMONIO', '', ''), (3, 'VIEJA', 'maria', 'OTRA'), (4, 'MARIA', 'maria', 'CAJA      sobra'))");
    EXPECT_EQ(pgetsucu(context), 1);
    EXPECT_EQ(pgetusua(context).UsuaNom, "DEMONIO   ");
    paudit(context, user_at_workstation, "uno");

    // From here on the user is found by UsuaWNom instead of by workstation, which moves the branch
    // from 1 to 2. The row is still pending, and the lookups see it because they read through the
    // same store.
    store.write("INSERT INTO EMPRES (Cod_empres) VALUES (7)"_sql);
    EXPECT_EQ(pgetsucu(context), 2);
    paudit(context, user_at_workstation, "dos");
    paudit(context, 9, std::string(90, 'x'));
    // The clock stands still, so the last three digits of the time count up to keep the records
    // apart and in order. The text of 90 characters is cut to 80.
    EXPECT_EQ(query("SELECT * FROM AUDITO ORDER BY AudiHora"),
              "2025-03-12|09:05:03:000|667|MOSTRADOR-|uno\n2025-03-12|09:05:03:001|4|CAJA|dos\n"
              "2025-03-12|09:05:03:002|9|CAJA|" +
                  std::string(80, 'x'));
    EXPECT_EQ(query("SELECT Cod_empres FROM EMPRES"), "7");  // committed by the audit record
}

TEST_P(Lookups, TheDgiTypeIgnoresTheSeriesAndAnEsc) {
    sql("INSERT INTO VDTIPO VALUES ('FCFAE', 111)");
    keep_cancelling();
    // The first five characters are the type and the rest is the series, so FCFAE A and FCFAEBB
    // find the same row. FCFA with a blank does not.
    EXPECT_EQ(pgete2(context, "FCFAE A"), 111);
    EXPECT_EQ(peqdgi(context, "FCFAEBB"), 111);
    EXPECT_EQ(pgeteqdgi(context, "FCFA  A"), 0);
    // Two questions for three lookups: the third read no row, so there was nothing to interrupt.
    // In the other two the value already read was kept.
    EXPECT_EQ(person.questions, std::vector<std::string>(2, "¿Cancela el programa? (S/N)"));
}

TEST_P(Lookups, TheCaeIsTheNewestRangeThatFits) {
    // The second date is the expiry, which must lie after the document's date. CAETIPO comes
    // first, and VTIPSUC, for branch 2, serves when nothing there fits.
    sql(R"(INSERT INTO VDTIPO VALUES ('FCFAE', 111);
           INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, SucuCod) VALUES ('FCFAE A', 1, '2025-03-12', 2),
               ('FCFAE A', 100, '2025-03-12', 2), ('FCFAE A', 150, '2025-03-12', 2), ('FCFAE A', 151, '2025-03-12', 3);
           INSERT INTO CAETIPO VALUES ('FCFAE', '2026-01-01', '2027-01-01', ' A', 50, 100, 90200000002),
                                      ('FCFAE', '2024-01-01', '2025-03-13', ' A', 1, 100, 90200000001),
                                      ('FCFAE', '2024-06-01', '2025-03-12', ' A', 101, 200, 90200000003);
           INSERT INTO VTIPSUC VALUES ('FCFAE', 2, '2024-01-01', '2026-01-01', ' A', 1, 200, 90200000004))");
    // Number 100 fits two ranges and gets the one with the later starting date. Number 150 was
    // issued on the very day its range expires, so it falls to the branch's range; 151 belongs to
    // branch 3, which has none. Number 160 is not in DOCUME, so no issue date rules its range out.
    const std::pair<DocumentKey, std::int64_t> cases[] = {{{"FCFAE A", 1}, 90200000001},
                                                          {{"FCFAE A", 100}, 90200000002},
                                                          {{"FCFAE A", 150}, 90200000004},
                                                          {{"FCFAE A", 151}, 0},
                                                          {{"FCFAE A", 160}, 90200000003},
                                                          {{"FCFAE B", 1}, 0},
                                                          {{"FCXXX A", 1}, 0}};
    for (const auto& [key, number] : cases) {
        EXPECT_EQ(pgetcae(context, key).number, number) << key.label();
    }
    const Cae cae = pgetcae(context, {"FCFAE A", 100});
    EXPECT_EQ(std::tie(cae.dgi_type, cae.first, cae.last, cae.series, cae.expiry),
              std::tuple(111, 50, 100, " A", Date(2027, 1, 1)));

    keep_cancelling();
    const Cae cancelled = pgetcae(context, {"FCFAE A", 100});
    // Without the Esc this document gets 90200000002. The ranges are read from the oldest on and a
    // later match replaces an earlier one, so a read that is cut short can leave an older range;
    // cut_short tells the caller.
    EXPECT_EQ(cancelled.number, 90200000001);
    EXPECT_TRUE(cancelled.cut_short);
}

TEST_P(Lookups, PaymentTermsComeFromTheDueDates) {
    // Invoice 1 has an amount due after its issue date, which makes it credit. Invoice 2 also has
    // a later due date, but for an amount of zero, so it remains cash.
    sql(R"(INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro)
           VALUES ('FCFAE A', 1, '2013-03-16', '', 0), ('FCFAE A', 2, '2013-03-16', '', 0),
                  ('NCFAE A', 1, '2013-06-01', 'FCFAE A', 1), ('NCFAE A', 2, '2013-06-01', '', 0);
           INSERT INTO VENCIM VALUES ('FCFAE A', 1, '2013-04-15', 1500, 'CR'), ('FCFAE A', 1, '2013-03-16', 0.5, 'EFE'),
                                     ('FCFAE A', 2, '2013-03-16', 1, 'EFE'), ('FCFAE A', 2, '2013-05-01', 0, 'CR'))");
    // The credit note has no due dates of its own and takes those of the invoice it refers to. The
    // invoice's date has to be the one compared, since the note was issued after both due dates.
    // The addenda lists them by date, not in the order of insertion.
    for (const char* type : {"FCFAE A", "NCFAE A"}) {
        const PaymentTerms terms = pgetforma(context, {type, 1}, "antes");
        EXPECT_EQ(terms.form, PaymentForm::credit);
        EXPECT_EQ(terms.addenda, "16/03/13 EFE         0.50\r\n15/04/13 CR       1500.00\r\n");
    }
    EXPECT_EQ(pgetforma(context, {"FCFAE A", 2}).form, PaymentForm::cash);
    // This note refers to no invoice, so the text passed in comes back.
    EXPECT_EQ(pgetforma(context, {"NCFAE A", 2}, "antes").addenda, "antes");
    keep_cancelling();
    EXPECT_TRUE(pgetforma(context, {"FCFAE A", 1}).cut_short);
}

TEST_P(Lookups, CurrenciesConvertByWayOfTheDollar) {
    // Currency 2 is the dollar. Its row of 11 March holds zeros and is passed over for that of 9
    // March, whereas for currency 7 a newer row of zeros hides the older rate and the result is 0.
    sql(R"(INSERT INTO MONEDA VALUES (2), (4), (5), (6), (7);
           INSERT INTO COTIZA VALUES (2, '2025-03-09', 38.5, 3, 40), (2, '2025-03-11', 0, 0, 0),
               (4, '2025-02-10', 42, 0, 0), (5, '2025-03-01', 0, 2, 0), (6, '2025-02-09', 9, 0, 0),
               (7, '2025-03-01', 9, 9, 0), (7, '2025-03-02', 0, 0, 0), (9, '2025-03-01', 9, 9, 0))");
    const Date day(2025, 3, 12);
    // The criterion picks the column as well as the date: for the dollar "<=" takes 38.5, "<C"
    // takes 3 and "<V" takes 40. "= " wants a row of that very day. A dollar rate serves for 60
    // days: day + 57 is 8 May, 60 days after 9 March, and the day after gives 0.
    const struct {
        int amount, origin, target;
        Date date;
        const char* criterion;
        Decimal result;
    } cases[] = {{1, 2, 1, day, "<=", *Decimal::parse("38.5")},
                 {1, 2, 1, day + 57, "<", *Decimal::parse("38.5")},
                 {1, 2, 1, day + 58, "<=", 0},
                 {1, 2, 1, day - 2, "= ", 0},
                 {100, 1, 2, day, "<V", *Decimal::parse("2.5")},
                 {1, 1, 2, day, "<C", Decimal(1) / 3},
                 {10, 5, 1, day, "<V", 200},
                 {1, 4, 1, day, "<=", 42},
                 {84, 1, 4, day, "<=", 2},
                 {10, 2, 5, day, "<=", 20},
                 {1, 5, 6, day, "<=", 0},
                 {1, 7, 1, day, "<=", 0},
                 {1, 9, 1, day, "<=", 0},
                 {80, 1, 9, day, "<V", 2},
                 {7, 9, 9, day, "<=", 7}};
    // Currency 5 is quoted per dollar, at 2: ten of it are 5 dollars, and at 40 that makes 200.
    // Currency 4 has a direct rate, so 84 / 42 gives 2.
    for (const auto& c : cases) {
        EXPECT_EQ(pxchange(context, c.amount, c.origin, c.target, c.date, c.criterion), c.result)
            << c.amount << " from " << c.origin << " to " << c.target << ' ' << c.criterion;
    }
}

TEST_P(Lookups, IndexAndVatRatesAreThoseInForceAtTheDate) {
    // The names of codes 5 and 6 merely resemble BASICO, and their rate of 1 would show up in the
    // table if they were taken for it.
    sql(R"(INSERT INTO COTIZA (Cod_moneda, Fecha_coti, MoneIndice) VALUES (97, '2025-03-01', 5.1), (97, '2025-04-01', 5.2);
           INSERT INTO IVAS VALUES (1, 'BASICO'), (2, 'MINIMO'), (3, 'EXENTO'), (4, 'BASICO 2'), (5, 'basico'), (6, ' BASIC');
           INSERT INTO IVAHIS VALUES (1, '2015-01-01', 22), (1, '2010-01-01', 23), (2, '2012-01-01', 10),
               (3, '2010-01-01', 0), (4, '2020-01-01', 21.5), (5, '2010-01-01', 1), (6, '2010-01-01', 1))");
    EXPECT_EQ(pgetbase(context, 97, Date(2025, 3, 31)), *Decimal::parse("5.1"));
    // A value applies from its own date on, that day included; before the first row the result is
    // 0.
    EXPECT_EQ(pgetbase(context, 97, Date(2025, 4, 1)), *Decimal::parse("5.2"));
    EXPECT_EQ(pgetbase(context, 97, Date(2025, 2, 28)), 0);
    EXPECT_EQ(pgetiva(context, 1, Date(2015, 1, 1)), 22);
    // When a second date is passed, it decides here: on the last day of 2014 the rate of 2010
    // still holds, 23 and not 22.
    EXPECT_EQ(pgetiva(context, 1, Date(2015, 1, 1), Date(2014, 12, 31)), 23);

    keep_cancelling();  // which must not leave half a table
    const VatTable in_2016 = pcargar(context, Date(2016, 1, 1));
    EXPECT_EQ(in_2016.basic->IvaPor, 22);
    EXPECT_EQ(in_2016.exempt->Cod_iva, 3);
    // Code 4, BASICO 2, also counts as basic, and its newer rate of 21.5 wins over the 22 of code
    // 1.
    EXPECT_EQ(pcargar(context, Date(2020, 1, 1)).basic->IvaPor, *Decimal::parse("21.5"));
    // In 2011 the minimum rate of 2012 is not yet in force, so the table passed in keeps its 10,
    // while the basic rate is replaced by 23.
    const VatTable reused = pcargar(context, Date(2011, 1, 1), in_2016);
    EXPECT_EQ(reused.basic->IvaPor, 23);
    EXPECT_EQ(reused.minimum->IvaPor, 10);
}

}  // namespace
}  // namespace demonio
