#include "signing/xml_signature.h"

#include "signing/signing_fixture.h"

namespace demonio {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using XmlSignature = WithCertificate;

const std::string namespaces = R"(xmlns="http://cfe.dgi.gub.uy" xmlns:xsd="http://www.w3.org/2001/XMLSchema")"
                               R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")";

// Gives the inside and the closing tag only, so that each caller can write its own opening tag,
// with or without attributes.
std::string cfe(int number) {
    return fmt::format("<TipoCFE>111</TipoCFE>\n<Serie>A</Serie>\n<Nro>{}</Nro>\n</CFE>", number);
}

TEST_F(XmlSignature, VerifiesForEveryKindOfDocumentUntilOneByteChanges) {
    auto order = certificate_order();
    order.name = "PEÑA & <HIJOS>";
    put_certificate(order);
    // The context still holds the earlier certificate, so it is closed and the new files are
    // loaded by `pgetcertemp`.
    xCrypClose(context);
    ASSERT_NE(pgetcertemp(context), "");

    const std::string fixed = "<Glosa>No coinciden cantidad CFE de carátula y contenido</Glosa>";
    for (const std::string tag : {"CFE", "Reporte", "ACKSobre", "ACKCFE"}) {
        const std::string text = xCryptoSign(
            context, 1, xml_element(tag, "\r\n<a>O'Higgins\tPeña 100</a>" + fixed + "\r\n"), tag, 1);

        // Mode 1 cleans before signing: the apostrophe, the tab and the carriage returns go and
        // "ñ" becomes "n", yet the fixed Glosa keeps its accents.
        EXPECT_THAT(text, StartsWith(fmt::format("<{} {}>\n<a>OHigginsPena 100</a>{}\n<Signature ", tag,
                                                 namespaces, fixed)));
        EXPECT_EQ(standin::check_signature(text, tag), "");
        EXPECT_NE(standin::check_signature(strt(text, "Pena 100", "Pena 900"), tag), "");
        EXPECT_NE(standin::check_signature(strt(text, "carátula", "caratula"), tag), "");
    }
}

TEST_F(XmlSignature, SignsEachCfeOfAnEnvelopeAndKeepsWhatSurroundsThem) {
    const std::string text = xCryptoSign(context, 1,
                                         "<EnvioCFE>\n<CantCFE>2</CantCFE>\n<CFE>" + cfe(1) +
                                             "\n<CFE version=\"9\" id=\"x\">" + cfe(12) + "\n</EnvioCFE>",
                                         "CFE", 0);

    const auto cfes = all_tokens(text, "CFE");
    ASSERT_EQ(cfes.size(), 2U);
    // The line break between the two CFEs is not kept; those before and after the pair are.
    EXPECT_EQ(text, "<EnvioCFE>\n<CantCFE>2</CantCFE>\n" + cfes[0] + cfes[1] + "\n</EnvioCFE>");
    EXPECT_THAT(cfes[1], StartsWith("<CFE " + namespaces + R"( version="1.0"><TipoCFE>)"));
    EXPECT_THAT(cfes[1], EndsWith("</X509Certificate></X509Data></KeyInfo></Signature></CFE>"));
    EXPECT_EQ(standin::check_signature(text, "CFE"), "");

    // A SHA-1 digest has 20 bytes, which Base64 writes as 7 groups of 4 characters.
    EXPECT_EQ(xGetDigest(text).size(), 28U);
    EXPECT_EQ(xGetHash(text, 111, " A", 1), xGetDigest(text));
    // Number 1 is also the start of 12, so the lookup has to compare whole numbers.
    EXPECT_EQ(xGetHash(text, 111, " A", 12), xGetDigest(cfes[1]));
    EXPECT_NE(xGetDigest(cfes[1]), xGetDigest(text));
    EXPECT_EQ(xGetHash(text, 111, "A", 2), "");
}

TEST_F(XmlSignature, AWholeTextIsSignedWithoutCleaning) {
    const std::string text = xCryptoSign(context, 2, "<CFE><a>Peña &amp; Cía</a></CFE>", "CFE", 0);

    EXPECT_THAT(text, HasSubstr("Peña &amp; Cía"));
    EXPECT_EQ(standin::check_signature(text, "CFE"), "");
}

TEST_F(XmlSignature, NeverGivesAnUnsignedText) {
    for (const int mode : {1, 2}) {
        for (const char* text : {"", "<Reporte></Reporte>", "<CFE><a>1</a>", "<CFE/>"}) {
            EXPECT_EQ(xCryptoSign(context, mode, text, "CFE", 0), "") << text;
        }
    }
    // One element that can't be signed empties the whole result, even after one that can.
    EXPECT_EQ(xCryptoSign(context, 1, "<CFE></CFE><CFE/>", "CFE", 0), "");
}

}  // namespace
}  // namespace demonio
