#include "signing/dgi_call.h"

#include "base/xml_text.h"
#include "signing/certificate.h"
#include "signing/dgi_queries.h"
#include "signing/xml_signature.h"
#include "support/business.h"

namespace demonio {
namespace {

using standin::Action;
using standin::Behaviour;

class DgiCall : public ::testing::Test, public Business {
protected:
    void SetUp() override { ASSERT_NE(pgetcertemp(context), ""); }
};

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
    EXPECT_EQ(xRutFecha(context, "X19999830019"), Date());
    EXPECT_EQ(dgi.requests().size(), 6U);
    EXPECT_EQ(dgi.connections(), 1);
}

TEST_F(DgiCall, ADocumentArrivesByteForByteAndTheAnswerComesBackDecoded) {
    const std::string signed_text =
        xCryptoSign(context, 1, "<EnvioCFE><CFE><a>1</a></CFE></EnvioCFE>", "CFE", 0);
    EXPECT_EQ(standin::check_signature(signed_text, "CFE"), "");
    const std::string document = signed_text + "\r\n<!-- Peña &amp; € -->";

    const std::string answer = xcall(context, "SOBRE", document);

    ASSERT_EQ(dgi.envelopes().size(), 1U);
    EXPECT_EQ(dgi.envelopes()[0].text, document);
    EXPECT_THAT(answer, ::testing::StartsWith("<xmlData>"));
    EXPECT_EQ(value_of(gettoken(answer, "ACKSobre"), "Estado"), "BS");
}

}  // namespace
}  // namespace demonio
