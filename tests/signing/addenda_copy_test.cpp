/*
 * Checks the copy of an envelope that carries a CFE together with its free texts for the receiving
 * firm. addenda_copy_text builds the XML, addenda_copy_path derives the name, and xAdenda reads
 * the envelope, writes the copy and tells whether it did.
 */
#include "signing/addenda_copy.h"

#include "signing/signing_fixture.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;

using AddendaCopy = SigningFixture;

// The series tells one document from another. The spaces around 22 must go in the copy's header
// but stay inside the CFE.
std::string cfe(std::string_view series) {
    return fmt::format(
        "<CFE a=\"1\"><TipoCFE>111</TipoCFE><Serie>{}</Serie><Nro>5</Nro><DocRecep> 22 </DocRecep>"
        "<X509Certificate>signer</X509Certificate></CFE>",
        series);
}

std::string envelope(std::string_view series) {
    // The values here differ from those in the CFE, so the result shows the source: the receiver
    // is 22 from DocRecep, not DGI, and the certificate is cover, not signer.
    return "<EnvioCFE><RutReceptor>DGI</RutReceptor><RUCEmisor>21 </RUCEmisor><Idemisor> 7</Idemisor>"
           "<Fecha>now</Fecha><X509Certificate>cover</X509Certificate>" +
           cfe(series) + "</EnvioCFE>";
}

TEST(AddendaCopyText, CarriesTheCfeUnchangedAndTheFreeTextsEscaped) {
    // The free texts keep their trailing spaces, while the control character \x01 is dropped
    // because XML 1.0 does not allow it.
    EXPECT_EQ(addenda_copy_text(envelope("A"), "Peña & Cía  ", "a<b\x01"),
              R"(<?xml version="1.0" encoding="UTF-8"?>
<EnvioCFE_entreEmpresas version="1.0" xmlns="http://cfe.dgi.gub.uy">
<Caratula version="1.0">
<RutReceptor>22</RutReceptor>
<RUCEmisor>21</RUCEmisor>
<Idemisor>7</Idemisor>
<CantCFE>1</CantCFE>
<Fecha>now</Fecha>
<X509Certificate>cover</X509Certificate>
</Caratula>
<CFE_Adenda>
)" + cfe("A") + R"(
<Adenda>
<Observaciones>Peña &amp; Cía  </Observaciones>
<Notas>a&lt;b</Notas>
</Adenda>
</CFE_Adenda>
</EnvioCFE_entreEmpresas>)");
}

TEST(AddendaCopyPath, IsInTheQueueWhereverTheEnvelopeLies) {
    // The dot in v1.2 belongs to a folder and must not be taken for the start of the extension.
    EXPECT_EQ(addenda_copy_path(R"(.\v1.2\EFACTUR\Sob_1.xml)"), R"(.\v1.2\EFACTUR\Sob_1AD.xml)");
    // The part from Aceptads on is dropped, with the month folder below it.
    EXPECT_EQ(addenda_copy_path(R"(Ñ\EFACTUR\Aceptads\2025-03\Sob_1.xml)"), R"(Ñ\EFACTUR\Sob_1AD.xml)");
    EXPECT_EQ(addenda_copy_path("/EFACTUR/ACEPTADS/Sob_1"), "/EFACTUR/Sob_1AD.xml");
}

TEST_F(AddendaCopy, ReplacesOnlyACopyOfTheSameCfe) {
    // The copy of B finds Sob_1AD.xml taken by series A and goes to ~2. The second A recognises
    // its own copy and replaces old with new.
    for (const auto& [series, note] : {std::pair{"A", "old"}, {"B", "other"}, {"A", "new"}}) {
        folder.put("EFACTUR/Sob_1.xml", envelope(series));
        EXPECT_TRUE(xAdenda(context, "EFACTUR\\Sob_1.xml", "", note));
    }
    EXPECT_THAT(names_in("EFACTUR"), ElementsAre("Sob_1.xml", "Sob_1AD.xml", "Sob_1~2AD.xml"));
    EXPECT_EQ(value_of(readstringfromfile(files, "EFACTUR\\Sob_1AD.xml"), "Notas"), "new");
    EXPECT_EQ(value_of(readstringfromfile(files, "EFACTUR\\Sob_1~2AD.xml"), "Notas"), "other");
}

TEST_F(AddendaCopy, ReportsThatNoneWasWritten) {
    EXPECT_FALSE(xAdenda(context, "EFACTUR\\Sob_1.xml", "", ""));
    EXPECT_THAT(names_in("EFACTUR"), ElementsAre());

    folder.put("EFACTUR/Sob_1.xml", envelope("A"));
    // A file below that name makes it a folder, so the copy cannot be written there.
    folder.put("EFACTUR/Sob_1AD.xml/in the way", "");
    EXPECT_FALSE(xAdenda(context, "EFACTUR\\Sob_1.xml", "", ""));
}

}  // namespace
}  // namespace demonio
