/*
 * Tests two ways of getting a dollar rate from the central bank, with a canned server in its place
 * that records the requests. pdaemdgi9 asks day by day, going back from today, 12 March 2025,
 * stores the first rate it finds under today's date and leaves an audit record. pgetcot reads the
 * bank's daily files and returns a Quote without storing it. The tests compare the requests made
 * with the rows left in COTIZA and AUDITO.
 */
#include "refdata/dollar_rate.h"

#include "base/xml_text.h"
#include "support/business.h"
#include "support/canned_server.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;

class DollarRate : public ::testing::Test, public Business {
protected:
    // With a default of 0 a day has no rate unless a test sets one; otherwise the first query
    // would already succeed and no search backwards would be seen.
    DollarRate() { dgi.set_default_rate(0); }

    std::string todays_rate() {
        return query("SELECT Imp_cotiz FROM COTIZA WHERE Cod_moneda = 2 AND Fecha_coti = '2025-03-12'");
    }
    std::string audit() { return query("SELECT UsuaCod, AudiTexto FROM AUDITO"); }
    /// The date of each query, or the path of each file.
    std::vector<std::string> asked() {
        std::vector<std::string> what;
        for (const auto& request : dgi.requests()) {
            what.push_back(request.data.empty() ? request.path : value_of(request.data, "FechaDesde"));
        }
        return what;
    }
};

TEST_F(DollarRate, TheNewestRateIsStoredOnceUnderToday) {
    dgi.set_rate("2025-03-10", 38.5);

    pdaemdgi9(context);
    // The second run finds today's rate in place, so it neither asks again nor adds an audit
    // record: the three requests below all come from the first.
    pdaemdgi9(context);

    EXPECT_THAT(asked(), ElementsAre("2025-03-12", "2025-03-11", "2025-03-10"));
    EXPECT_EQ(todays_rate(), "38.5");
    EXPECT_EQ(audit(), "667|Tipo de Cambio establecido en    38.5000");
}

TEST_F(DollarRate, ARateOlderThanFourDaysIsNotAskedFor) {
    // Five days before today. The search covers today and the four days before it, 12 to 8 March,
    // which makes five requests.
    dgi.set_rate("2025-03-07", 38.5);

    pdaemdgi9(context);

    EXPECT_EQ(asked().size(), 5U);
    EXPECT_EQ(todays_rate() + audit(), "");
}

TEST_F(DollarRate, ARateThatTheColumnCannotHoldIsNotStored) {
    // At four decimals the first rate rounds up to 100000000.0000, one digit longer, and the last
    // rounds down to zero. The middle one is beyond the range of a double.
    for (const char* rate : {"99999999.99995", "1e400", "0.00004"}) {
        const auto bank = server_saying(xml_element("TCC", rate));
        settings.central_bank.url = url_of(bank);

        pdaemdgi9(context);

        EXPECT_EQ(todays_rate() + audit(), "") << rate;
    }
}

TEST_F(DollarRate, NothingIsAuditedWhenARowOfZeroIsInTheWay) {
    // The row's rate is zero, which does not count as a rate, so the bank is still asked. The row
    // already there is then left as it is, and without a stored rate there is nothing to audit.
    sql("INSERT INTO COTIZA (Cod_moneda, Fecha_coti) VALUES (2, '2025-03-12');");
    dgi.set_default_rate(38.5);

    pdaemdgi9(context);

    EXPECT_EQ(asked().size(), 1U);
    EXPECT_EQ(todays_rate(), "0");
    EXPECT_EQ(audit(), "");
}

TEST_F(DollarRate, TheDailyFileIsThatOfTheLastWeekdayWithOne) {
    dgi.set_rate("2025-03-06", 38.45);

    // 9 March 2025 is a Sunday, so the search starts with the file of Friday the 7th. That one
    // does not exist, and Thursday the 6th is next; the file names carry day, month and year.
    const Quote quote = pgetcot(context, {2025, 3, 9}, "USD");

    EXPECT_THAT(asked(), ElementsAre("/Cotizaciones/oicot070325.txt", "/Cotizaciones/oicot060325.txt"));
    EXPECT_EQ(quote.date, Date(2025, 3, 6));
    EXPECT_EQ(quote.buying, *Decimal::parse("38.45"));
    EXPECT_EQ(quote.selling, *Decimal::parse("39.45"));
}

TEST_F(DollarRate, ThereIsNoQuoteWithoutARecentFileThatListsTheCurrency) {
    dgi.set_rate("2025-03-06", 38.45);
    // An empty date is how pgetcot says that there is no quote. The search back from the 17th is
    // bounded and ends after eight requests.
    EXPECT_EQ(pgetcot(context, {2025, 3, 17}, "USD").date, Date());
    EXPECT_EQ(asked().size(), 8U);
    // The file of this day exists but does not list the currency, which gives the same empty
    // quote.
    EXPECT_EQ(pgetcot(context, {2025, 3, 6}, "EUR").date, Date());

    // A server that cannot be reached must also end in an empty quote and not in an exception.
    settings.central_bank.files_url = "http://127.0.0.1:1";
    EXPECT_EQ(pgetcot(context, {2025, 3, 6}, "USD").date, Date());
}

}  // namespace
}  // namespace demonio
