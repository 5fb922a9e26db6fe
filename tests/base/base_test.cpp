/*
 * Pins down the text, encoding, date, decimal, XML, identity card and password helpers, chiefly at
 * their edges. Most tests are tables of inputs with the exact result beside each, and in several
 * of them an empty expected text means that the input must be refused. The tests share no state,
 * so they can run in any order.
 */
#include <set>

#include "base/document_key.h"
#include "base/encoding.h"
#include "base/identity_card.h"
#include "base/stored_password.h"
#include "base/text.h"
#include "base/xml_text.h"
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;

TEST(Text, WidthsCountCharactersAndOnlySpacesAreBlanks) {
    EXPECT_EQ(fit("Peñarol", 3), "Peñ");
    EXPECT_EQ(fit("Ñu", 4), "Ñu  ");
    // Positions count from 1 and in characters, not bytes: the fifth character is "ú", and a
    // length of 9 that runs past the end is cut short.
    EXPECT_EQ(mid("Ñandú A", 5, 9), "ú A");
    EXPECT_EQ(trim("  a\r\n "), "a\r\n");
    // The signs ÷ and × sit among the accented letters of Latin-1, exactly one case step apart,
    // yet are not letters. "{" and "@" are the neighbours of "z" and "A", so they catch a range
    // that is one too wide.
    EXPECT_EQ(to_upper("peñón ÷ 1{"), "PEÑÓN ÷ 1{");
    EXPECT_EQ(to_lower("SOB_Ñ.XML ×@"), "sob_ñ.xml ×@");
    // The text put in is not searched again; otherwise replacing "X" by "XX" would never end.
    EXPECT_EQ(strt("aXXa", "X", "XX"), "aXXXXa");
    EXPECT_EQ(leading_integer("  0042-7"), 42);
    // Too many digits must still give a large number, not one that wrapped round to something
    // small or negative.
    EXPECT_GT(leading_integer("99999999999999999999"), 10'000'000);
    EXPECT_EQ(whole_number(" +0042\r\n"), 42);
    EXPECT_EQ(whole_number("-7"), -7);
    for (const char* other : {"", "12.000", "4711abc", "1 2", "99999999999999999999"}) {
        EXPECT_FALSE(whole_number(other)) << other;
    }
}

TEST(Encoding, TellsUtf8FromLatin1) {
    EXPECT_EQ(as_utf8("Pe\xF1\x61"), "Peña");
    EXPECT_EQ(as_utf8("Peña €𝄞"), "Peña €𝄞");
    EXPECT_EQ(utf8_to_latin1("ñ€"), "\xF1?");
    // Windows-1252 has "ñ" and "€" but none of the last three characters. Each becomes one
    // question mark, however many bytes it takes in UTF-8.
    EXPECT_EQ(within_windows_1252("ñ€\r\nł𝄞\u0081"), "ñ€\r\n???");
    // In order: "/" spelt in two bytes and in three, a surrogate, a code point above U+10FFFF, and
    // a sequence that breaks off before its last byte.
    for (const char* malformed :
         {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        EXPECT_FALSE(is_utf8(malformed)) << malformed;
    }
}

TEST(Dates, ConvertToAndFromIsoTexts) {
    EXPECT_EQ(pdgidate(Date(2000, 1, 1)), "2000-01-01");
    EXPECT_EQ(pdgidate(Date()), "   0-00-00");
    EXPECT_EQ(pgetisodate("2013-03-15T10:20:30-03:00"), Date(2013, 3, 15));
    // The fraction is dropped and the offset is not applied, so the hour stays as written.
    EXPECT_EQ(pgetisotime("2013-03-15T10:20:30.5-03:00").time_text(), "10:20:30");
    EXPECT_EQ(pgetisotime("2013-03-15"), DateTime{Date(2013, 3, 15)});
    for (const char* no_date : {"", "2013-02-30", "2013-13-01", "2013-3-15", "0000-00-00T00:00:00"}) {
        EXPECT_TRUE(pgetisotime(no_date).date.empty()) << no_date;
    }
    EXPECT_EQ(Date(2024, 3, 1) - 1, Date(2024, 2, 29));
    // Counting on from the empty date must not produce something that passes for a real one.
    EXPECT_LT(Date() + 1, Date(1, 1, 1));
}

// Unlike `pgetisotime`, which accepts a date followed by an offset, `read_iso_moment` takes the
// whole text or nothing. Only blanks around it and a fraction after the seconds are let through;
// day and month in another order are refused, never guessed.
TEST(Dates, AreReadWholeInTheFormsThatDatabasesWrite) {
    const std::pair<const char*, const char*> cases[] = {{"2025-03-15", "2025-03-15 00:00:00"},
                                                         {" 2025-03-15  ", "2025-03-15 00:00:00"},
                                                         {"2025-03-15 10:20:30", "2025-03-15 10:20:30"},
                                                         {"2025-03-15T10:20:30.123", "2025-03-15 10:20:30"},
                                                         {"15/03/2025", ""},
                                                         {"03/15/2025 10:20:30", ""},
                                                         {"15.03.2025", ""},
                                                         {"2025-3-15", ""},
                                                         {"2025-02-30", ""},
                                                         {"2025-03-15 10:20", ""},
                                                         {"2025-03-15 24:00:00", ""},
                                                         {"2025-03-15 10:20:30.", ""},
                                                         {"2025-03-15 10:20:30 p.m.", ""},
                                                         {"2025-03-15x", ""},
                                                         {"", ""}};
    for (const auto& [text, read] : cases) {
        const auto moment = read_iso_moment(text);
        EXPECT_EQ(moment ? pdgidate(moment->date) + ' ' + moment->time_text() : "", read) << text;
    }
}

TEST(Decimals, ReadOnlyWholeNumbersAndRoundHalvesAwayFromZero) {
    // Halves are where binary floating point would go wrong: 1.005 has no exact double, and the
    // nearest one lies below it. A result of zero loses its minus sign, 1e399 stops at a ceiling
    // of 10 to the 30th, and the two rows of zeros show that 100 characters are read while 101 are
    // refused.
    const std::pair<std::string, const char*> cases[] = {
        {"1.005", "1.01"},
        {"-1.005", "-1.01"},
        {"1.00499", "1.00"},
        {"-0.004", "0.00"},
        {" .5\r\n", "0.50"},
        {"7.", "7.00"},
        {"5.0e-03", "0.01"},
        {"1e+3", "1000.00"},
        {"1e399", "1000000000000000000000000000000.00"},
        {"+007", "7.00"},
        {"12345678901234567890.125", "12345678901234567890.13"},
        {std::string(99, '0') + "1", "1.00"},
        // What is not wholly a number is none, rather than the number it begins with.
        {"1090,50", ""},
        {"1.090,50", ""},
        {"12 kg", ""},
        {"1 000", ""},
        {"1.2.3", ""},
        {"5e", ""},
        {"1e+", ""},
        {"x", ""},
        {"-", ""},
        {".", ""},
        {"", ""},
        {" ", ""},
        {"+-1", ""},
        {std::string(100, '0') + "1", ""}};
    for (const auto& [text, cents] : cases) {
        const auto number = Decimal::parse(text);
        EXPECT_EQ(number ? number->text(2) : "", cents) << text;
    }
    EXPECT_EQ(Decimal::parse("100.500")->short_text(), "100.5");
    EXPECT_EQ(Decimal(100).short_text(), "100");
}

TEST(Decimals, StayExactThroughDivisionAndOverflow) {
    const Decimal half_cent = *Decimal::parse("10.005");
    // Steps of 7 from -60 go from -4 to 3, so the divisor is never zero. The quotient often
    // recurs, and the product must still come close enough to 10.005 to round up to 10.01.
    for (int divisor = -60; divisor < 60; divisor += 7) {
        EXPECT_EQ((half_cent / divisor * divisor).text(2), "10.01") << divisor;
    }
    const Decimal large = *Decimal::parse("999999999999.99999");
    EXPECT_EQ((large * large + 1 - 1) / large, large);
    EXPECT_LT(Decimal(-2) / 3, *Decimal::parse("-0.666666666666666666"));
}

TEST(XmlText, FindsWholeLocalNamesOnly) {
    // Of all these only three count: the prefixed one, the self-closing one and the nested pair,
    // which is a single token. A longer name, lower case, the bare word and the unclosed tag at
    // the end do not. The ">" inside the quoted attribute must not end the start tag.
    const std::string text =
        R"(<CFE_Adenda><ns:CFE a="x>y">1</ns:CFE></CFE_Adenda><cfe>no</cfe> CFE <CFE/><CFE><CFE>in</CFE></CFE ><CFE>)";
    EXPECT_THAT(all_tokens(text, "CFE"),
                ElementsAre(R"(<ns:CFE a="x>y">1</ns:CFE>)", "<CFE/>", "<CFE><CFE>in</CFE></CFE >"));
    EXPECT_EQ(value_of(text, "CFE"), "1");
    EXPECT_EQ(getvalue(gettoken(text, "CFE", 2)), "");
    EXPECT_EQ(gettoken(text, "CFE", 4), "");
    // The outermost element around the text is the one returned, as its value still holds the
    // inner one.
    EXPECT_EQ(getvalue(getenvtoken(text, "in", "CFE")), "<CFE>in</CFE>");
}

TEST(XmlText, EscapesAndDecodesOnce) {
    EXPECT_EQ(xml_escape("a<b>&amp;\x01ñ\n"), "a&lt;b&gt;&amp;amp;ñ\n");
    // Decoding goes over the text once, so an escaped ampersand followed by "lt;" gives an entity
    // and not "<". CDATA content is copied as it stands, and references that name no allowed
    // character stay untouched.
    EXPECT_EQ(xml_unescape("&amp;lt;&gt;&#241;&#xD1;<![CDATA[&lt;]]>&x;&#0;&"), "&lt;>ñÑ&lt;&x;&#0;&");
    EXPECT_EQ(clean_for_signing("Señor O'Higgins\r\n\tPINGÜINO êÊ A&B ^`´º€"),
              "Senor OHiggins\nPINGINO e AB ");
}

TEST(XmlText, SignsTheFixedTextsOfTheSchemasAsTheySpellThem) {
    const std::string fixed = "No coinciden cantidad CFE de carátula y contenido";
    EXPECT_EQ(clean_for_signing("<a>Peña</a><Glosa>" + fixed + "</Glosa><b>" + fixed + "</b>ó"),
              "<a>Pena</a><Glosa>" + fixed + "</Glosa><b>" + fixed + "</b>o");
    // Only an element's whole content is such a text.
    EXPECT_EQ(clean_for_signing(fixed), "No coinciden cantidad CFE de caratula y contenido");
    // One character more, before or after, makes it ordinary text, and its accent is lost. The
    // comparison must therefore come before cleaning, which drops the "¿".
    EXPECT_EQ(clean_for_signing("<a>" + fixed + ".</a><a>¿" + fixed + "</a>"),
              "<a>No coinciden cantidad CFE de caratula y contenido.</a>"
              "<a>No coinciden cantidad CFE de caratula y contenido</a>");
}

TEST(IdentityCard, HasACheckDigit) {
    // A number that is given wins over the text. The digit after the dash is not used, so
    // 1234567-9 still gives 2, and a leading 9 in front of the seven digits changes nothing.
    EXPECT_EQ(pchdced("x", 1'234'567), 2);
    EXPECT_EQ(pchdced(" 1234567-9"), 2);
    EXPECT_EQ(pchdced("", 91'234'567), 2);
    EXPECT_EQ(pchdced("5"), 0);
    EXPECT_EQ(pchdced("1234567", -1), 0);
}

TEST(StoredPassword, IsItsOwnInverseWithinPrintableAscii) {
    std::set<std::string> forms;
    for (char character = '!'; character <= '~'; ++character) {
        const std::string password = std::string("ab") + character;
        const std::string stored = xencripta("key", password);
        EXPECT_THAT(stored, ::testing::MatchesRegex("[!-~]{3}"));
        EXPECT_EQ(xencripta("key", stored + "  "), password + "  ");
        forms.insert({password, stored, xencripta("other key", password)});
    }
    // Three forms for each of the 94 characters, 282 in all and no two alike: no stored form
    // equals a password, and the two keys never give the same one.
    EXPECT_EQ(forms.size(), 3 * 94);
}

TEST(DocumentKeys, TravelInsideACfe) {
    const DocumentKey key{"FCÑAE A", 1234};
    EXPECT_EQ(key.InfoAdicionalDoc(), "FCÑAE A00001234");
    EXPECT_EQ(DocumentKey::from_InfoAdicionalDoc("FCÑAE A    1234"), key);
}

}  // namespace
}  // namespace demonio
