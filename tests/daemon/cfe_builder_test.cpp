/*
 * Builds CFEs from database rows with `pcargacfe` and compares their XML with figures worked out
 * by hand. `Company` supplies a database that holds a sample company. A test adds a document,
 * changes rows by SQL and reads the result through `cfe_of`, which also checks the schema, the
 * round trip and the arithmetic of each CFE it returns. `values` then reduces the XML to a line
 * that is easy to compare. The refusal tests call `pcargacfe` directly, because `cfe_of` expects
 * success.
 */
#include "daemon/cfe_builder.h"

#include <sstream>

#include <fmt/format.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "sandbox/documents.h"
#include "sandbox/working_folder.h"
#include "standin/checks.h"
#include "support/documents.h"

namespace demonio {
namespace {

using ::testing::HasSubstr;

/// The values of the named elements, joined by blanks; "-" for one that is absent.
std::string values(const std::string& xml, std::initializer_list<const char*> names) {
    std::vector<std::string> found;
    for (const char* name : names) {
        // Asking for the token first tells a missing element from an empty one, as `value_of`
        // alone would give an empty text for both.
        found.push_back(gettoken(xml, name).empty() ? "-" : value_of(xml, name));
    }
    return fmt::to_string(fmt::join(found, " "));
}

/// What a receiving company and DGI check of a sale's figures.
void expect_sound_sale(const CfeSubDocument& sale) {
    const dgi_Totales& totals = sale.encabezado.totales;
    // What is sold before tax, over the basic rate, the minimum rate, the untaxed and the export
    // amounts. Retentions and non-billable amounts stay out, and enter only into the amount to
    // pay.
    const Decimal net =
        totals.mntnetoivatasabasica + totals.mntnogrv + totals.mntnetoivatasamin + totals.mntexpoyasim;
    EXPECT_EQ(net + totals.mntivatasamin + totals.mntivatasabasica, totals.mnttotal);
    EXPECT_EQ(totals.mnttotal + totals.mnttotretenido + totals.montonf, totals.mntpagar);
    Decimal items;
    for (const dgi_Item_Det_Fact& item : sale.detalle) {
        // The product is rounded before the discount and the surcharge: 0.3333 at 3 is 0.9999,
        // which counts as 1.00.
        EXPECT_EQ((item.cantidad * item.preciounitario).rounded(2) - item.descuentomonto + item.recargomnt,
                  item.montoitem);
        // Indicator 7 marks a line that takes away from the total, though its own amount is
        // written as positive.
        items += item.indfact == 7 ? -item.montoitem : item.montoitem;
    }
    for (const dgi_DRG_Item& adjustment : sale.dscrcgglobal) {
        items += adjustment.tpomovdr == "D" ? -adjustment.valordr : adjustment.valordr;
    }
    // The lines after the global adjustments must give the header's net plus its non-billable
    // amount, so an adjustment that reaches only one of the two sides shows up here.
    EXPECT_EQ(items, net + totals.montonf);
}

class Company : public Workplace {
public:
    explicit Company(Database database = Database::sqlite) : Workplace(database) {
        sandbox::add_sample_company(other, clock.today());
    }

    /// The text of the document's CFE, which must be valid and must read back as it was written.
    std::string cfe_of(const DocumentKey& key) {
        SCOPED_TRACE(key.label());
        const BuiltCfe built = pcargacfe(context, key);
        EXPECT_EQ(built.error, CfeError::none) << person.status_line;
        const dgi_EnvioCFE envelope{
            .caratula = {"1.0", "214844360018", sandbox::company_ruc, 1, 1, built.timestamp, "AAAA"},
            .cfes = {built.cfe}};
        // The built CFE is not signed yet, so an empty Signature is put in at the end of it before
        // the schema is checked.
        const std::string with_signature = strt(
            envelope.toxml(), "</CFE>", R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"/></CFE>)");
        EXPECT_EQ(standin::check_schema(with_signature, "EnvioCFE.xsd"), "") << with_signature;

        // Reading the XML back and writing it again must give the same text, which shows up a
        // field that is written but not read.
        dgi_CFEDefType read;
        EXPECT_TRUE(read.fromstring(built.cfe.toxml()));
        EXPECT_EQ(read.tostring(), built.cfe.tostring());
        // The sub-documents that this CFE does not use are checked too; their figures are zero and
        // balance.
        for (const CfeSubDocument* sale : {&read.etck, &read.efact, &read.efact_exp}) {
            expect_sound_sale(*sale);
        }
        return built.cfe.tostring();
    }

    /// Gives the one document these lines: number, quantity, price, net, percentage and indicator.
    void set_lines(const DocumentKey& key, std::string_view rows) {
        // Neither the DELETE nor the UPDATE has a WHERE: the rows go in without a document and are
        // then all given this key. With a second document in the database, its lines would be
        // lost.
        sql(fmt::format(R"(DELETE FROM DOCULI;
            INSERT INTO DOCULI (DocuNroLin, DocuCantid, Precio, DocuNetoLi, Por_iva, DLinIndFac) VALUES {};
            UPDATE DOCULI SET DocuTip = '{}', DocuNro = {})",
                        rows, key.DocuTip, key.DocuNro));
    }
};

class EveryCfe : public ::testing::TestWithParam<Database>, public Company {
protected:
    EveryCfe() : Company(GetParam()) {}
};
TEST_ON_BOTH_DATABASES(EveryCfe);

// For tests that need one database only; they run on the default, SQLite.
class CfeBuilder : public ::testing::Test, public Company {};

// Goes through every type that the table knows, each with the lines of `add_document` and then
// with none. A type added to the table changes the count below and is then covered by the loop.
TEST_P(EveryCfe, IsValidWithAndWithoutLines) {
    const auto types = store.rows("SELECT VDocuDGI FROM VDTIPO"_sql);
    ASSERT_EQ(types.size(), 26);
    for (const Row& row : types) {
        const int type = row.integer("VDocuDGI");
        const DocumentKey key = add_document(*this, type, 1234);
        const std::string xml = cfe_of(key);
        EXPECT_EQ(values(xml, {"TipoCFE", "Serie", "Nro", "FchEmis", "TmstFirma", "CAE_ID"}),
                  fmt::format("{0} A 1234 2025-03-12 2025-03-12T10:00:00-03:00 90200000{0}", type));
        EXPECT_EQ(DocumentKey::from_InfoAdicionalDoc(value_of(xml, "InfoAdicionalDoc")), key);
        // Below 180 the last digit decides: 102 and 113 carry a reference and 111 does not. From
        // 180 on there is none, so 182 lacks it despite its 2.
        EXPECT_EQ(contains(xml, "<Referencia>"), type < 180 && (type % 10 == 2 || type % 10 == 3)) << type;
        // The last two digits must lie between 31 and 49: a type 131 gives 31 and qualifies, 111
        // gives 11 and does not.
        EXPECT_EQ(contains(xml, "<DocMdte>"), type % 100 > 30 && type % 100 < 50) << type;

        const DocumentKey bare = add_document(*this, type, 1, "A ");
        // Without lines the document's own amount and percentage serve, and the CFE still has one
        // detail line.
        sql("DELETE FROM DOCULI; UPDATE DOCUME SET DocuMerca = 80, DocuPorIva = 22, DocuMoneda = 2, SucuCod "
            "= 9");
        EXPECT_EQ(values(cfe_of(bare), {"Serie", "CdgDGISucur", "CantLinDet"}), "A 9 1");
    }
}

TEST_P(EveryCfe, OfTheSampleIsValid) {
    sandbox::add_sample_documents(other, clock.today());
    std::string all;
    for (const Row& row : store.rows("SELECT DocuTip, DocuNro FROM DOCUME"_sql)) {
        all += cfe_of({row.text("DocuTip"), row.big_integer("DocuNro")});
    }
    EXPECT_THAT(all, HasSubstr("<NomItem>Vino tannat anejo</NomItem>"));
    EXPECT_EQ(values(cfe_of({"FCFAE A", 48201}), {"FmaPago", "DirRecep", "MntPagar"}),
              "2 AV. 18 DE JULIO 1234 13697.10");

    std::ostringstream listing;
    // One rejected document is enough to make the listing return false; with all of them at 2 it
    // returns true.
    sql("UPDATE DOCUME SET DocuStatDG = 2; UPDATE DOCUME SET DocuStatDG = -1 WHERE DocuTip = 'NCTKE A'");
    EXPECT_FALSE(sandbox::list_documents(store, listing));
    EXPECT_THAT(listing.str(), HasSubstr("NCTKE A   48201  102  -1 rejected by DGI\n"));
    sql("UPDATE DOCUME SET DocuStatDG = 2");
    EXPECT_TRUE(sandbox::list_documents(store, listing));
}

TEST_F(CfeBuilder, TotalsASaleByRateAfterBothDiscounts) {
    const DocumentKey key = add_document(*this, 111, 1);
    const auto totals = [&] {
        return values(cfe_of(key), {"MntNetoIVATasaBasica", "MntIVATasaBasica", "MntNetoIvaTasaMin",
                                    "MntIVATasaMin", "MntNoGrv", "MntTotal", "MontoNF", "MntPagar"});
    };
    // 100 with 22 of tax, 50 with 5 and 20 untaxed add up to 197.00.
    EXPECT_EQ(totals(), "100.00 22.00 50.00 5.00 20.00 197.00 - 197.00");

    // The discounts follow one another and are not added: 100 less 10% is 90, less 5% is 85.50,
    // where 15% at once would give 85.00. The tax is taken afterwards, so 10% of 42.75 is 4.275
    // and rounds to 4.28.
    sql("UPDATE DOCUME SET DocuDto1 = 10, DocuDto2 = 5");
    EXPECT_EQ(totals(), "85.50 18.81 42.75 4.28 17.10 168.44 - 168.44");

    sql("UPDATE DOCUME SET DocuDto1 = -10, DocuDto2 = 0");
    set_lines(key, R"((0, 1, 999, 999, 22, 0), (1, 3, 40, 110, 22, 0), (2, 1, -10, -10, 22, 0),
                      (3, 0, 0, 7, 99.99, 0), (4, 1, 2, 2, 22, 7), (5, 1, 30, 0, 22, 5), (6, 0.3333, 3, 1, 0, 6))");
    EXPECT_EQ(totals(), "110.00 24.20 - - - 134.20 6.00 140.20");

    // The second line has no net amount but a percentage, so it is a retention: 3% of 200 is 6.00,
    // again without the surcharge, and is added to the 134.20 to be paid.
    set_lines(key, "(1, 1, 100, 100, 22, 0), (2, 1, 200, 0, 3, 0)");
    EXPECT_EQ(values(cfe_of(key), {"MntTotal", "MntTotRetenido", "MntPagar"}), "134.20 6.00 140.20");
}

TEST_F(CfeBuilder, AnExportTakesNoDiscountAndTheRateOfItsFolder) {
    const DocumentKey key = add_document(*this, 121, 1);
    set_lines(key, "(1, 1, 10.5, 10.5, 22, 0)");
    // The 10% discount is set on purpose and must leave the 10.50 alone. The rate of 1 March
    // serves a folder dated 3 March.
    sql(R"(UPDATE DOCUME SET DocuMoneda = 2, DocuDto1 = 10, CarpTipo = 'EXPO', CarpNro = 1;
           INSERT INTO FOLDER VALUES ('EXPO', 1, '2025-03-03');
           INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, '2025-03-01', 38.5))");
    EXPECT_EQ(values(cfe_of(key), {"TpoMoneda", "TpoCambio", "MntExpoyAsim", "MntPagar"}),
              "USD 38.500 10.50 10.50");

    // With no rates left in the table, the document's own rate is used.
    sql("DELETE FROM COTIZA; UPDATE DOCUME SET DocuCotiza = 41.25");
    EXPECT_EQ(value_of(cfe_of(key), "TpoCambio"), "41.250");
}

TEST_F(CfeBuilder, ACreditNoteTakesTheRatesOfTheDocumentItNames) {
    const DocumentKey key = add_document(*this, 112, 1);
    const auto facts = [&] {
        return values(cfe_of(key),
                      {"TpoCambio", "MntTotal", "TpoDocRef", "NroCFERef", "FechaCFEref", "IndGlobal"});
    };
    // The document named dates from 10 February, so its rate of 39 applies, and the tax rate of 25
    // that starts on 1 March does not. With 25 the total would be 200.00 and not 197.00.
    sql(R"(UPDATE DOCUME SET DocuMoneda = 2, DocuAfcTip = 'FCFAE A', DocuAfcNro = 77, DocuAfcFch = '2025-02-10';
           INSERT INTO IVAHIS VALUES (1, '2025-03-01', 25);
           INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, '2025-02-10', 39))");
    EXPECT_EQ(facts(), "39.000 197.00 111 77 2025-02-10 -");

    // The document's own rate comes before the one of that date. The type now named is not a CFE,
    // so the reference gives no type, number or date, only the global mark; the total shows that
    // the tax rate is still that of February.
    sql("UPDATE DOCUME SET DocuCotiza = 37.5, DocuAfcTip = 'FCON  A'");
    EXPECT_EQ(facts(), "37.500 197.00 - - - 1");
}

TEST_F(CfeBuilder, TheItemsOfAResguardoAddUpToItsTotal) {
    const DocumentKey key = add_document(*this, 182, 1);
    EXPECT_EQ(value_of(cfe_of(key), "MntTotRetenido"), "27.00");

    // Each of the first two lines retains 0.505, and rounding both would give 1.02 against a total
    // of 1.01. The first takes 0.51 and the second what is left, 0.50. The third has a percentage
    // of zero and adds nothing.
    set_lines(key, "(1, 1, 10.1, 0, 5, 0), (2, 1, 10.1, 0, 5, 0), (3, 1, 9, 9, 0, 6)");
    const std::string xml = cfe_of(key);
    EXPECT_THAT(all_tokens(xml, "ValRetPerc"),
                ::testing::ElementsAre(HasSubstr(">1.01<"), HasSubstr(">0.51<"), HasSubstr(">0.50<")));

    // Only the type's name changes, in all the tables that hold it. The same lines then give a
    // negative total and the global mark.
    sql(R"(UPDATE VDTIPO SET VDTiTip = 'ERDEE' WHERE VDTiTip = 'ERESE'; UPDATE DOCUME SET DocuTip = 'ERDEE A';
           UPDATE CAETIPO SET VDTiTip = 'ERDEE' WHERE VDTiTip = 'ERESE'; UPDATE DOCULI SET DocuTip = 'ERDEE A')");
    EXPECT_EQ(values(cfe_of({"ERDEE A", 1}), {"MntTotRetenido", "IndFact", "IndGlobal"}), "-1.01 9 1");
}

TEST_F(CfeBuilder, IdentifiesAndNamesTheReceiver) {
    const DocumentKey key = add_document(*this, 101, 1);
    sql("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (5, 'A&B <Peña>'); UPDATE DOCUME SET Nro_deudor "
        "= 5");
    // An empty number leaves out the name as well. The digit 2 is right for 1234567, so that
    // number is stored bare as type 3; with 3 it is not an identity card, and goes out as written,
    // as type 4. The name loses its accent and its XML signs.
    for (const auto& [stored, expected] : {std::pair{"", "- - - -"},
                                           {" 219876540012", "2 219876540012 - AB Pena"},
                                           {"1.234.567-2", "3 12345672 - AB Pena"},
                                           {"1.234.567-3", "4 - 1.234.567-3 AB Pena"}}) {
        sql(fmt::format("UPDATE DEUDOR SET Ruc_deudor = '{}'", stored));
        EXPECT_EQ(values(cfe_of(key), {"TipoDocRecep", "DocRecep", "DocRecepExt", "RznSocRecep"}), expected);
    }
}

TEST(CfeRefusals, NameTheDocumentAndTheReason) {
    struct Case {
        int type;
        const char* damage;
        CfeError error;
        const char* reason;
    };
    using enum CfeError;
    // The SQL runs after the document is added, so it damages rows already there. The reason is a
    // piece of the Spanish message shown to the operator. In the last case the new lines are
    // numbered 4 to 201, to follow the ones the document has.
    const std::vector<Case> cases{
        {101, "DELETE FROM DOCUME", no_document, "no figura"},
        {101, "UPDATE VDTIPO SET VDocuDGI = 151", unknown_type, "151"},
        {101, "UPDATE CAETIPO SET CAETHFch = '2025-03-12'", no_cae, "CAE"},
        {101, "UPDATE DOCUME SET DocuMoneda = 2; DELETE FROM COTIZA", no_rate, "cotización"},
        {101, "DELETE FROM IVAHIS WHERE Cod_iva = 1", no_rate, "IVA"},
        {101, "UPDATE DOCUME SET DocuMoneda = 40", bad_fact, "moneda"},
        {101, "UPDATE DOCUME SET DocuFchEmi = '1753-01-01'", bad_fact, "fecha"},
        {101, "UPDATE DOCULI SET DocuNetoLi = -1", bad_fact, "negativo"},
        {101, "DELETE FROM DOCULI; UPDATE DOCUME SET DocuPorIva = 14", bad_fact, "IVA 14%"},
        {101, "UPDATE EMPRES SET Ruc_empres = '123'", bad_fact, "RUC de la empresa"},
        {101, "UPDATE DOCUME SET SucuCod = NULL", bad_fact, "número de la sucursal"},
        {101, "UPDATE DOCUME SET SucuCod = -1", bad_fact, "número de la sucursal"},
        {121, "INSERT INTO FOLDER VALUES ('', 0, '2005-01-01')", bad_fact, "carpeta"},
        {111, "UPDATE DEUDOR SET Ruc_deudor = '12345672'", bad_fact, "RUC del receptor"},
        {112, "UPDATE DEUDOR SET Ruc_deudor = '', CateTip = 2", bad_fact, "RUC del receptor"},
        {181, "INSERT INTO DEUDLUGAR (Nro_deudor, Ciudad) VALUES (900, '&')", bad_fact, "ciudad"},
        {182, "UPDATE DOCULI SET DLinIndFac = 6", bad_fact, "retención"},
        {121, "INSERT INTO DOCUCOND (DocuTip, DocuNro, ViaTransp) VALUES ('FCEXE A', 7, 5)", bad_fact, "vía"},
        {111,
         R"(WITH RECURSIVE n(i) AS (SELECT 4 UNION SELECT i + 1 FROM n WHERE i < 201)
            INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin) SELECT 'FCFAE A', 7, i FROM n)",
         too_many_lines, "201 líneas"},
    };
    for (const auto& [type, damage, error, reason] : cases) {
        SCOPED_TRACE(damage);
        // A new company for each case, so that the damage of one does not reach the next.
        Company company;
        const DocumentKey key = add_document(company, type, 7);
        company.sql(damage);
        EXPECT_EQ(pcargacfe(company.context, key).error, error);
        EXPECT_THAT(company.person.status_line, ::testing::AllOf(HasSubstr(key.label()), HasSubstr(reason)));
    }
}

TEST_F(CfeBuilder, RefusesWhenTheOperatorCutsALookupShort) {
    const DocumentKey key = add_document(*this, 111, 1);
    // Keys and answers are queued beforehand, since the test cannot step in while the call runs. A
    // lookup that is cut short must be reported as cancelled and not be taken for one that found
    // no rows.
    person.type(std::string(20, escape_key));
    person.answers.assign(20, Answer::yes);
    EXPECT_EQ(pcargacfe(context, key).error, CfeError::cancelled);
}

}  // namespace
}  // namespace demonio
