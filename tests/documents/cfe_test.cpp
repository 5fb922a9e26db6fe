/*
 * Checks how a CFE is written as XML and how an envelope of them is read. A CFE filled in by hand
 * is written out and searched for expected and absent text. One envelope, `received`, is then read
 * in several encodings, damaged in several ways, and read from a file. A refused text must leave
 * the envelope that was to take it unchanged.
 */
#include "documents/cfe.h"

#include "base/encoding.h"
#include "base/text.h"
#include "base/xml_text.h"
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The count 4294967297 is 2^32 + 1, of which 32 bits would keep only 1. The second CFE_Adenda is
// empty but still counts, so the tests expect two.
constexpr char received[] = R"(<x:EnvioCFE_entreEmpresas version="1.0" xmlns:x="http://cfe.dgi.gub.uy">
  <x:Caratula><x:Idemisor> 9999999999 </x:Idemisor><x:CantCFE>4294967297</x:CantCFE></x:Caratula>
  <!-- a remark -->
  <x:CFE_Adenda><x:CFE><x:eFact><x:Encabezado>
    <x:IdDoc><x:TipoCFE>111</x:TipoCFE></x:IdDoc>
    <x:Emisor><x:RznSoc>Peña &amp; <![CDATA[<Hijos>]]></x:RznSoc></x:Emisor>
    <x:Totales><x:MntPagar>-12.50</x:MntPagar></x:Totales>
  </x:Encabezado></x:eFact></x:CFE></x:CFE_Adenda>
  <x:CFE_Adenda/>
</x:EnvioCFE_entreEmpresas>
)";

TEST(Cfe, IsWrittenOneElementALineWithCleanValues) {
    dgi_CFEDefType cfe;
    cfe.etck.encabezado.iddoc = {.tipocfe = 101, .serie = "A", .nro = 7};
    // The characters & < > are dropped and ñ becomes n, which gives "AB Pena". A telephone of &
    // alone has nothing left, so its element is not written, and 31 letters are cut to 30.
    cfe.etck.encabezado.emisor = {.rznsoc = "A&B <Peña>", .telefono = "&", .ciudad = std::string(31, 'x')};

    const std::string xml = cfe.tostring();

    EXPECT_THAT(xml, StartsWith("<CFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\">\n<eTck>\n"));
    EXPECT_THAT(xml, HasSubstr("<TipoCFE>101</TipoCFE>\n<Serie>A</Serie>\n<Nro>7</Nro>\n"));
    EXPECT_EQ(value_of(xml, "RznSoc"), "AB Pena");
    EXPECT_EQ(value_of(xml, "Ciudad"), std::string(30, 'x'));
    // MntTotal is written although it was not set; MntNoGrv, also unset, is left out.
    EXPECT_EQ(value_of(xml, "MntTotal"), "0.00");
    for (const char* absent : {"Telefono", "Receptor", "MntNoGrv", "Referencia", "eFact", "/>"}) {
        EXPECT_THAT(xml, Not(HasSubstr(absent)));
    }
}

TEST(Envelope, IsReadUnderAnyPrefixAndEncoding) {
    const std::string text = received;
    const std::u16string wide = u"\uFEFF" + utf8_to_utf16(text);
    // In turn: with the prefix, without it, with a UTF-8 mark, as declared Latin-1, as Latin-1
    // that declares itself UTF-8, and as UTF-16 in the machine's byte order, two bytes a unit.
    for (const std::string& bytes :
         {text, strt(strt(text, "x:", ""), ":x", ""), "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + text,
          R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" + utf8_to_latin1(text),
          R"(<?xml version="1.0" encoding="UTF-8"?>)" + utf8_to_latin1(text),
          std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)}) {
        EnvioCFE_entreEmpresas envelope;
        ASSERT_TRUE(envelope.fromstring(bytes)) << bytes;
        EXPECT_EQ(envelope.caratula.idemisor, 9'999'999'999);
        EXPECT_GT(envelope.caratula.cantcfe, 250) << "a huge count must not wrap round to 1";
        ASSERT_EQ(envelope.cfe_adendas.size(), 2);
        const dgi_Encabezado& header = envelope.cfe_adendas[0].cfe.efact.encabezado;
        EXPECT_EQ(header.iddoc.tipocfe, 111);
        EXPECT_EQ(header.emisor.rznsoc, "Peña & <Hijos>");
        EXPECT_EQ(header.totales.mntpagar, *Decimal::parse("-12.5"));
        EXPECT_EQ(header.totales.mnttotal, 0);
    }
}

TEST(Envelope, RefusesWhatIsNoEnvelopeAndStaysAsItWas) {
    const std::string text = received;
    std::string flood;
    for (int i = 0; i < 30'000; ++i) {
        flood += "<CFE_Adenda/>";
    }
    // Some of these are not whole XML. Others are refused for what they hold, such as another root
    // name, a declared entity, 30,000 more CFE_Adenda, a decimal comma, a letter after a number or
    // an empty Idemisor.
    for (const std::string& bytes :
         {std::string(), std::string("hola"), text.substr(0, 300), text + text, text + "tail",
          strt(text, "_entreEmpresas", ""), strt(text, "</x:IdDoc>", "</x:Other>"),
          R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]>)" + strt(text, "Peña", "&e;"),
          strt(text, "<x:CFE_Adenda/>", flood), strt(text, "-12.50", "-12,50"), strt(text, "111", "111a"),
          strt(text, " 9999999999 ", "")}) {
        EnvioCFE_entreEmpresas envelope{.caratula = {.cantcfe = 5}};
        EXPECT_FALSE(envelope.fromstring(bytes)) << bytes.substr(0, 400);
        EXPECT_EQ(envelope.caratula.cantcfe, 5);
    }
}

TEST(Envelope, IsReadFromAFile) {
    Workplace place;
    ASSERT_TRUE(place.files.write("sobre.xml", received));
    EnvioCFE_entreEmpresas envelope;
    EXPECT_FALSE(envelope.fromxml(place.files, "missing.xml"));
    // The file was written as sobre.xml: the name is found in spite of its case.
    EXPECT_TRUE(envelope.fromxml(place.files, "SOBRE.XML"));
    EXPECT_EQ(envelope.cfe_adendas.size(), 2);
}

}  // namespace
}  // namespace demonio
