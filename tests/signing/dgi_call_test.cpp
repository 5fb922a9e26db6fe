#include "signing/dgi_call.h"

#include "signing/crypto_utils.h"
#include "signing/dgi_queries.h"
#include "signing/provider_inbox.h"
#include "signing/signing_fixture.h"
#include "support/canned_server.h"

namespace demonio {
namespace {

using standin::Action;
using standin::Behaviour;
using ::testing::HasSubstr;

using DgiCall = WithCertificate;

// An empty optional means that no answer came; an empty date or text means that the service
// answered and does not list the firm. Callers must keep the two apart.
TEST_F(DgiCall, TellsSilenceFromAFirmThatIsNotListed) {
    dgi.set_receiver("219999830019", {"2020-02-29", "a&b@example.test"});
    EXPECT_EQ(xRutFecha(context, "  219999830019 "), Date(2020, 2, 29));
    EXPECT_EQ(xRutMail(context, "219999830019"), "a&b@example.test");

    dgi.unlist_receiver("219999830019");
    EXPECT_EQ(xRutFecha(context, "219999830019"), Date());
    EXPECT_EQ(xRutMail(context, "219999830019"), "");

    dgi.set_behaviour(Behaviour::silent);
    EXPECT_EQ(xRutFecha(context, "219999830019"), std::nullopt);
    EXPECT_EQ(xRutMail(context, "219999830019"), std::nullopt);
    // A number with a letter cannot be listed, so it is answered without asking, even while the
    // server is silent. The six requests are two for each of the three states above.
    EXPECT_EQ(xRutFecha(context, "X19999830019"), Date());
    EXPECT_EQ(dgi.requests().size(), 6U);
    EXPECT_EQ(dgi.connections(), 1);
}

TEST_F(DgiCall, ADocumentArrivesByteForByteAndTheAnswerComesBackDecoded) {
    // The line break, the comment after the root, the entity and the letters beyond ASCII would
    // each show a document that was parsed and written again on its way.
    const std::string document = "<EnvioCFE></EnvioCFE>\r\n<!-- Peña &amp; € -->";

    const std::string answer = xcall(context, "SOBRE", document);

    ASSERT_EQ(dgi.envelopes().size(), 1U);
    EXPECT_EQ(dgi.envelopes()[0].text, document);
    EXPECT_THAT(answer, ::testing::StartsWith("<xmlData>"));
    EXPECT_EQ(value_of(gettoken(answer, "ACKSobre"), "Estado"), "BS");
}

TEST_F(DgiCall, TheRequestsSignatureCoversItsBody) {
    const std::string request = context._xCryptoPub->SignSoap("<a>uno</a>", "reporte");

    EXPECT_EQ(std::ranges::count(request, '\n'), 10);
    EXPECT_THAT(request,
                HasSubstr("<dgi:Datain><dgi:xmlData>&lt;a&gt;uno&lt;/a&gt;</dgi:xmlData></dgi:Datain>"));
    EXPECT_EQ(standin::check_soap_signature(request), "");
    // The text sits between escaped tags, as in &gt;uno&lt;, so the pattern hits only the signed
    // body. Changing one letter there must break the signature.
    EXPECT_NE(standin::check_soap_signature(strt(request, ";uno&", ";una&")), "");
}

TEST_F(DgiCall, EveryActionReachesItsOperation) {
    // Compares the latest request, so it must run right after the call that it checks. The dgi:
    // prefixes are removed to keep the expected data short.
    const auto expect = [this](const std::string& answer, std::string_view element, Action action,
                               std::string_view data) {
        EXPECT_THAT(answer, ::testing::StartsWith(fmt::format("<{}", element)));
        EXPECT_EQ(dgi.requests().back().action, action);
        EXPECT_EQ(strt(dgi.requests().back().data, "dgi:", ""), data);
    };
    const std::string cfe = "<TipoCFE>111</TipoCFE><Serie>A</Serie><Nro>1234</Nro>";
    expect(xStatCFE(context, 111, " A", 1234), "Ackconsultaestadocfe", Action::statcfe, cfe);
    expect(xEnviosCFE(context, 111, "A ", 1234), "Ackconsultaenvioscfe", Action::envios, cfe);
    expect(xStatRep(context, "2025-03-11", " 2"), "Ackconsultaenviosreporte", Action::statrep,
           "<FechaResumen>2025-03-11</FechaResumen><Secuencia>2</Secuencia><IdEmisor>0</IdEmisor>");
    // The markup in the identifier is escaped, so it stays inside its element.
    expect(xRespRep(context, "7</a>&"), "Ackrepdiario", Action::resprep,
           "<IdReceptor>7&lt;/a&gt;&amp;</IdReceptor>");
    // A query by dates names no single document, so the series goes empty and the number as 0.
    expect(xDiaCFE(context, "21", 101, "2025-03-01", "2025-03-02"), "Ackconsultacferecibidos", Action::diacfe,
           "<RUCEmisor>21</RUCEmisor><TipoCFE>101</TipoCFE><Serie></Serie><Nro>0</Nro>"
           "<FechaDesde>2025-03-01</FechaDesde><FechaHasta>2025-03-02</FechaHasta>");
    expect(xcall(context, "reporte", "<Reporte/>"), "xmlData", Action::reporte, "<Reporte/>");

    // The request is sent and recorded with its problem, but the fault gives an empty answer.
    EXPECT_EQ(xcall(context, "estado", state_query(" 7", "x ")), "") << "a fault is no answer";
    EXPECT_EQ(dgi.requests().back().problem, "no envelope has that IdReceptor and Token");
    EXPECT_EQ(xcall(context, "unknown", ""), "");
    // Five queries, one report and one state query make seven; the unknown action was not sent.
    EXPECT_EQ(dgi.requests().size(), 7U);
}

TEST_F(DgiCall, FlagFilesChooseTheServiceForDocumentsButNotForQueries) {
    const std::vector<std::pair<std::string, std::string>> one_more_flag{
        {"_dgicertificacion.txt", "/efactura/ws_efactura"},
        {"_dgiprueba.txt", "/ePrueba/ws_eprueba"},
        {"_dgihomologacion.txt", "/efactura/ws_certificacion"}};
    // The flag files stay from one pass to the next, so each later one must win over those before
    // it.
    for (const auto& [flag, path] : one_more_flag) {
        folder.put(flag, "");
        EXPECT_NE(xcall(context, "sobre", "<a/>"), "");
        // Read before the query below, which adds a request of its own.
        EXPECT_EQ(dgi.requests().back().path, path);
        EXPECT_NE(xRespRep(context, "1"), "");
    }
}

TEST_F(DgiCall, UnderstandsEveryWayToWrapADocument) {
    // The three forms are escaped text, escaped text with ñ as a Latin-1 byte, and CDATA. The
    // second literal is split because the a after \xF1 would be read as another hex digit.
    for (const char* wrapped : {"&lt;a&gt;Peña &amp;amp;&lt;/a&gt;",
                                "&lt;a>Pe\xF1"
                                "a &amp;amp;&lt;/a>",
                                "<![CDATA[<a>Peña &amp;</a>]]>"}) {
        const auto server = server_saying(xml_element("Body", xml_element("xmlData", wrapped)));
        settings.dgi.production_url = url_of(server);
        EXPECT_EQ(xcall(context, "sobre", "<a/>"), "<xmlData><a>Peña &amp;</a></xmlData>");
    }
}

TEST_F(DgiCall, AnAnswerWithAZeroByteIsNone) {
    // The length is given because the text would otherwise end at the zero byte.
    const auto server = server_saying(xml_element("xmlData", std::string("a\0b", 3)));
    settings.dgi.production_url = url_of(server);
    EXPECT_EQ(xcall(context, "sobre", "<a/>"), "");
}

TEST_F(DgiCall, TheProvidersInboxIsChosenByTheWorkingFolder) {
    EXPECT_EQ(xEnvioUCFE(context, "<a/>"), -1);

    // The server puts the requested path in place of PATH, so the whole part tells which address
    // was called: /1 gives 1,5, which is read as 1.5.
    const auto server = server_saying("<r><b:CodRta>PATH,5</b:CodRta></r>");
    settings.provider.url = url_of(server, "1");
    settings.provider.consolidated_url = url_of(server, "2");
    EXPECT_EQ(xEnvioUCFE(context, "<a/>"), *Decimal::parse("1.5"));

    // A second context shares everything but the files. Its working folder is named Consolidado,
    // and that alone selects the other address.
    DiskFiles consolidated(folder.put("Consolidado/a", "").parent_path(), clock);
    Context there{settings, host, clock, person, store, consolidated, web, mail};
    EXPECT_EQ(xEnvioUCFE(there, "<a/>"), *Decimal::parse("2.5"));
}

}  // namespace
}  // namespace demonio
