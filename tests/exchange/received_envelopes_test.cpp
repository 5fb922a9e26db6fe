/*
 * Puts files straight into EFACTUR\RECIBIDS, without any mail, and checks how pdaemdgi6 answers
 * them. An accepted envelope moves to ACEPTADS and gets an M_ answer for the whole and an ME_
 * answer with a detail for each CFE; a wrong count moves it to RECHAZDS with an M_ answer alone.
 * What cannot be read or validly answered is rejected without a reply, and what is not taken for
 * an envelope stays where it is. Each test starts from the same valid supplier envelope and
 * changes what it needs. The last one calls packcfe directly to see its result for each failure.
 */
#include "exchange/received_envelopes.h"

#include <functional>

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "sandbox/supplier.h"
#include "support/business.h"

namespace demonio {
namespace {

using namespace ::testing;

// The envelope is an ordinary member built anew for each test, so a test may alter it freely
// before writing it out.
class ReceivedEnvelopes : public Test, public Business {
protected:
    void receive(const std::string& name, std::string_view text) {
        folder.put("EFACTUR/RECIBIDS/" + name, text);
    }
    std::string answer(const std::string& name) { return readstringfromfile(files, "EFACTUR\\" + name); }

    EnvioCFE_entreEmpresas envelope = sandbox::supplier_envelope(ruc, clock);
};

TEST_F(ReceivedEnvelopes, AnEnvelopeInOrderIsFiledAndGetsBothAcknowledgements) {
    const std::string name = "sob_219876540017_20250312_1110004711_copia.xml";
    // Arrives in capitals while the answers and the filed copy are expected in small letters, so
    // the name is lowered on the way.
    receive(to_upper(name), envelope.toxml());

    pdaemdgi6(context);

    ASSERT_THAT(names_in("EFACTUR"), UnorderedElementsAre("M_36000000_" + name, "ME_36000000_" + name));
    const std::string m = answer("M_36000000_" + name);
    const std::string me = answer("ME_36000000_" + name);
    EXPECT_EQ(standin::check_schema(m, "ACKSobre.xsd") + standin::check_signature(m, "ACKSobre"), "");
    EXPECT_EQ(standin::check_schema(me, "ACKCFE_Partes.xsd") + standin::check_signature(me, "ACKCFE"), "");
    const std::string header =
        "<RUCReceptor>211234560019</RUCReceptor><RUCEmisor>219876540017</RUCEmisor>"
        "<IDRespuesta>36000000</IDRespuesta><NomArch>" +
        left(name, 40) +
        "</NomArch>"
        "<FecHRecibido>2025-03-12T13:00:00Z</FecHRecibido>"
        "<IDEmisor>1</IDEmisor><IDReceptor>36000000</IDReceptor>";
    // Line breaks are taken out so that a run of elements can be compared as one string, whatever
    // the layout of the answer.
    EXPECT_THAT(strt(m, "\n", ""), AllOf(HasSubstr(header + "<CantidadCFE>1<"), HasSubstr("<Estado>AS<")));
    EXPECT_EQ(value_of(m, "Token"), settings.exchange.query_token);
    EXPECT_THAT(strt(me, "\n", ""), HasSubstr(header));
    EXPECT_EQ(
        strt(value_of(me, "ACKCFE_Det"), "\n", ""),
        "<Nro_ordinal>1</Nro_ordinal><TipoCFE>111</TipoCFE><Serie>A</Serie><NroCFE>4711</NroCFE>"
        "<FechaCFE>2025-03-12</FechaCFE><TmstCFE>2025-03-12T10:00:00-03:00</TmstCFE><Estado>AE</Estado>");
    EXPECT_THAT(names_in("EFACTUR\\ACEPTADS"), ElementsAre(name));
    EXPECT_THAT(names_in("EFACTUR\\RECIBIDS"), IsEmpty());
    EXPECT_THAT(person.statuses, ElementsAre("Analizando Sobre Recibido " + name));
    EXPECT_EQ(person.status_line, "");
}

// The heading announces two CFE and the envelope holds one. That is a fault of the whole, so it
// gets an M_ answer with the reason but no ME_ answer, and no ParamConsulta, as there is nothing
// to ask about later.
TEST_F(ReceivedEnvelopes, AWrongCountRejectsTheWholeEnvelope) {
    envelope.caratula.cantcfe = 2;
    receive("sob.xml", envelope.toxml());

    pdaemdgi6(context);

    ASSERT_THAT(names_in("EFACTUR"), ElementsAre("M_36000000_sob.xml"));
    const std::string m = answer("M_36000000_sob.xml");
    EXPECT_THAT(m, AllOf(HasSubstr("<Estado>BS<"), HasSubstr("<Motivo>S05<"), Not(HasSubstr("ParamConsulta")),
                         HasSubstr("<Glosa>No coinciden cantidad CFE de carátula y contenido<"),
                         HasSubstr("<Detalle>Caratula:    2 Contenido:    1<")));
    EXPECT_EQ(standin::check_schema(m, "ACKSobre.xsd") + standin::check_signature(m, "ACKSobre"), "");
    EXPECT_THAT(names_in("EFACTUR\\RECHAZDS"), ElementsAre("sob.xml"));
}

// Puts one CFE for each case into a single envelope. Invoices, tickets and export invoices have
// their totals checked, while the other kinds pass with a total that is a cent off. The receiver
// is compared by its beginning: the RUT with 99 after it passes, and the RUT without its last
// digit does not. When totals and receiver are both wrong, the totals are what is reported.
TEST_F(ReceivedEnvelopes, EachCfeIsCheckedByTheRulesOfItsKind) {
    const std::string totals = "Error en Totales del Comprobante";
    const std::string receiver = "RUT Receptor no coincide";
    const Decimal cent = *Decimal::parse("0.01");
    struct Case {
        CfeKind kind;
        std::string docrecep;
        Decimal total_off;
        Decimal to_pay_off;
        std::string objection;
    };
    const std::vector<Case> cases{
        {CfeKind::efact, ruc + "99", 0, 0, ""},     {CfeKind::efact, ruc, 0, cent, totals},
        {CfeKind::efact, ruc, cent, 0, totals},     {CfeKind::efact, "21123456001", 0, 0, receiver},
        {CfeKind::efact, "other", 0, cent, totals}, {CfeKind::etck, ruc, 0, 0, ""},
        {CfeKind::etck, ruc, cent, 0, totals},      {CfeKind::efact_exp, ruc, 0, 0, ""},
        {CfeKind::efact_exp, ruc, cent, 0, totals}, {CfeKind::erem_exp, ruc, cent, 0, ""},
        {CfeKind::erem, ruc, cent, 0, ""},          {CfeKind::eresg, ruc, cent, 0, ""},
        {CfeKind::eresg, "", 0, 0, receiver}};
    // Copied out first, because clearing the list destroys the CFE it comes from.
    const CfeSubDocument invoice = envelope.cfe_adendas[0].cfe.efact;
    envelope.cfe_adendas.clear();
    for (const Case& test : cases) {
        auto& heading =
            (envelope.cfe_adendas.emplace_back().cfe.sub_document(test.kind) = invoice).encabezado;
        heading.receptor.docrecep = test.docrecep;
        // The amounts are powers of two, so one left out or added twice cannot be hidden by
        // another. The total is 1 + 2 + 4 + 8 + 0.1 + 0.2 = 15.3, and the amount to pay is 15.3 +
        // 16 - 32 = -0.7; a case shifts either of them by a cent.
        heading.totales = {.mntnogrv = 1,
                           .mntexpoyasim = 2,
                           .mntnetoivatasamin = 4,
                           .mntnetoivatasabasica = 8,
                           .mntivatasamin = *Decimal::parse("0.1"),
                           .mntivatasabasica = *Decimal::parse("0.2"),
                           .mnttotal = *Decimal::parse("15.3") + test.total_off,
                           .mnttotretenido = 16,
                           .montonf = -32,
                           .mntpagar = *Decimal::parse("-0.7") + test.to_pay_off};
    }
    // Has to equal the number of cases, or the envelope would be rejected for its count before any
    // CFE is looked at.
    envelope.caratula.cantcfe = 13;
    receive("sob.xml", envelope.toxml());
    // Without a token, even an accepted envelope gets an M_ answer with no ParamConsulta.
    settings.exchange.query_token = "";

    pdaemdgi6(context);

    const std::string me = answer("ME_36000000_sob.xml");
    const auto details = all_tokens(me, "ACKCFE_Det");
    ASSERT_EQ(details.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Joins position, state and objection, as in "1AE" or "2BEError en Totales del
        // Comprobante", which also shows that the details keep the order of the CFE.
        EXPECT_EQ(value_of(details[i], "Nro_ordinal") + value_of(details[i], "Estado") +
                      value_of(details[i], "Detalle"),
                  std::to_string(i + 1) + (cases[i].objection.empty() ? "AE" : "BE") + cases[i].objection);
        EXPECT_EQ(value_of(details[i], "NroCFE"), "4711") << i;
    }
    EXPECT_THAT(
        me, HasSubstr("<CantenSobre>13</CantenSobre>\n<CantResponden>13</CantResponden>\n"
                      "<CantCFEAceptados>6</CantCFEAceptados>\n<CantCFERechazados>7</CantCFERechazados>"));
    EXPECT_EQ(standin::check_schema(me, "ACKCFE_Partes.xsd"), "");
    EXPECT_THAT(answer("M_36000000_sob.xml"),
                AllOf(HasSubstr("<Estado>AS<"), Not(HasSubstr("ParamConsulta"))));
}

// Sorts what gets no answer into two groups. A name with a blank, a name that does not start with
// sob and a root without the DGI namespace leave the file in RECIBIDS. The others look like
// envelopes but are cut short, have another root, carry a DOCTYPE, are empty or hold values that
// cannot be answered, and go to RECHAZDS.
TEST_F(ReceivedEnvelopes, WhatIsNoEnvelopeIsNeverAnswered) {
    const std::string text = envelope.toxml();
    receive("sob con blanco.xml", text);
    receive("m_1_sob.xml", text);
    receive("sob_ajeno.xml", "<EnvioCFE_entreEmpresas/>");
    receive("sob1.xml", text.substr(0, text.size() / 2));
    receive("sob2.xml", strt(text, "EnvioCFE_entreEmpresas", "EnvioCFE"));
    receive("sob3.xml", strt(text, "?>", "?><!DOCTYPE a [<!ENTITY e SYSTEM 'empresa.pem'>]>"));
    // Differs from sob_ajeno.xml by its namespace, which is enough to have it rejected instead of
    // left alone.
    receive("sob4.xml", "<EnvioCFE_entreEmpresas xmlns='http://cfe.dgi.gub.uy'/>");
    // Numbers that are not wholly numbers, which would be answered as a part of themselves.
    receive("sob5.xml", strt(text, "</Idemisor>", "abc</Idemisor>"));
    receive("sob6.xml", strt(text, "</MntPagar>", ",50</MntPagar>"));
    // Envelopes whose own values no valid acknowledgement could carry.
    const std::vector<std::function<void(EnvioCFE_entreEmpresas&)>> unanswerable{
        [](auto& empty) { empty.caratula.cantcfe = 0, empty.cfe_adendas.clear(); },
        [](auto& short_ruc) { short_ruc.caratula.rucemisor.pop_back(); },
        [](auto& long_id) { long_id.caratula.idemisor = 10'000'000'000; },
        [](auto& too_many) { too_many.caratula.cantcfe = 251; },
        [](auto& negative) { negative.caratula.cantcfe = -1; },
    };
    for (std::size_t i = 0; i < unanswerable.size(); ++i) {
        // A fresh copy for each change, so that the faults do not add up and each file is rejected
        // for its own.
        EnvioCFE_entreEmpresas varied = envelope;
        unanswerable[i](varied);
        receive(fmt::format("sob_{}.xml", i), varied.toxml());
    }

    pdaemdgi6(context);

    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    EXPECT_THAT(names_in("EFACTUR\\RECIBIDS"),
                ElementsAre("m_1_sob.xml", "sob con blanco.xml", "sob_ajeno.xml"));
    EXPECT_THAT(names_in("EFACTUR\\RECHAZDS"),
                ElementsAre("sob1.xml", "sob2.xml", "sob3.xml", "sob4.xml", "sob5.xml", "sob6.xml",
                            "sob_0.xml", "sob_1.xml", "sob_2.xml", "sob_3.xml", "sob_4.xml"));
    EXPECT_TRUE(person.saw("sin respuesta: sob1.xml"));
    EXPECT_TRUE(person.saw("sin respuesta: sob_0.xml"));
}

// An envelope that names our own RUT as its sender would have us acknowledge ourselves. It is set
// aside in RECHAZDS, and the person is asked to tell the client.
TEST_F(ReceivedEnvelopes, ACopyOfOurOwnThatCameBackIsNotAnswered) {
    envelope.caratula.rucemisor = ruc;
    receive("sob_211234560019_20250312_1110004711.xml", envelope.toxml());

    pdaemdgi6(context);

    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    EXPECT_THAT(names_in("EFACTUR\\RECHAZDS"), ElementsAre("sob_211234560019_20250312_1110004711.xml"));
    EXPECT_TRUE(
        person.saw("Volvió la copia del sobre sob_211234560019_20250312_1110004711.xml que se envió al "
                   "cliente: avísele"));
}

TEST_F(ReceivedEnvelopes, ADetailLeavesOutWhatTheSchemaWouldRefuseOfItsCfe) {
    envelope.cfe_adendas.push_back(envelope.cfe_adendas[0]);
    CfeSubDocument& odd = envelope.cfe_adendas[1].cfe.efact;
    // Each value is outside what the detail may carry; 2025, for example, has no 29 February. The
    // timestamp below lacks the T and the offset.
    odd.encabezado.iddoc = {.tipocfe = 999, .serie = "AAA", .nro = 10'000'000, .fchemis = "2025-02-29"};
    odd.tmstfirma = "2025-03-12 10:00:00";
    envelope.caratula.cantcfe = 2;
    receive("sob.xml", envelope.toxml());

    pdaemdgi6(context);

    const std::string me = answer("ME_36000000_sob.xml");
    EXPECT_EQ(standin::check_schema(me, "ACKCFE_Partes.xsd") + standin::check_signature(me, "ACKCFE"), "");
    const auto details = all_tokens(me, "ACKCFE_Det");
    ASSERT_EQ(details.size(), 2U);
    EXPECT_THAT(details[0], HasSubstr("<NroCFE>4711</NroCFE>\n<FechaCFE>2025-03-12</FechaCFE>"));
    // The odd CFE is still accepted, and its detail shrinks to position and state. Copying the
    // values would make the whole ME_ answer invalid, and with it the detail of the good CFE.
    EXPECT_EQ(strt(details[1], "\n", ""),
              "<ACKCFE_Det><Nro_ordinal>2</Nro_ordinal><Estado>AE</Estado></ACKCFE_Det>");
}

// Goes through the failures one by one, restoring the branch and the folder after their turns so
// that the next result has a single cause. Whatever fails, no answer may be left in EFACTUR and
// the envelope must still be in RECIBIDS for another try.
TEST_F(ReceivedEnvelopes, AnEnvelopeThatCannotBeAnsweredStays) {
    const std::string path = "EFACTUR\\RECIBIDS\\sob.xml";
    EXPECT_EQ(packcfe(context, path), AnswerResult::file_missing);
    receive("sob.xml", envelope.toxml());

    sql("UPDATE LOGIN SET SucuCod = 0, WkstDGIPat = '.';");
    EXPECT_EQ(packcfe(context, path), AnswerResult::no_branch);
    sql("UPDATE LOGIN SET SucuCod = 1;");

    std::filesystem::remove(folder.path() / "EFACTUR/ACEPTADS");
    // With no folder to file the envelope in, no answer is written either.
    EXPECT_EQ(packcfe(context, path), AnswerResult::not_written);
    ASSERT_TRUE(files.make_folder("EFACTUR\\ACEPTADS"));

    clock.set("2100-01-02 10:00:00");  // the loaded certificate has expired, and signs nothing
    EXPECT_EQ(packcfe(context, path), AnswerResult::not_written);
    // The same call gives another result the second time: the first attempt fails at signing, and
    // after it there is no certificate left to use.
    EXPECT_EQ(packcfe(context, path), AnswerResult::no_certificate);

    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    EXPECT_TRUE(files.exists(path));
}

}  // namespace
}  // namespace demonio
