/*
 * Gets rates from the central bank in two ways: a SOAP call for the dollar rate of one date, and a
 * daily text file for the buying and selling rates of a named currency. The daily job calls the
 * service only when COTIZA has no dollar rate for today, tries earlier days in turn, and stores
 * and audits what it finds. The file reader stores nothing and hands its quote to the caller.
 */
#include "refdata/dollar_rate.h"

#include <fmt/core.h>

#include "base/encoding.h"
#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/audit.h"
#include "refdata/company.h"
#include "refdata/currencies.h"
#include "refdata/identity.h"
#include "refdata/soap_namespace.h"
#include "refdata/web_check.h"

namespace demonio {
namespace {

constexpr int days_asked = 5;
constexpr int oldest_file_days = 10;
constexpr int beyond_any_rate = 100'000'000;  // Imp_cotiz has eight digits before its point

/// 2225 is the bank's code for the US dollar.
std::string rate_request(std::string_view date) {
    // The one date fills both ends of the period, so the answer covers a single day.
    return fmt::format(R"(<soapenv:Envelope xmlns:soapenv="{0}" xmlns:cot="Cotiza">)"
                       "\n<soapenv:Header/><soapenv:Body><cot:wsbcucotizaciones.Execute><cot:Entrada>"
                       "<cot:Moneda><cot:item>2225</cot:item></cot:Moneda>"
                       "<cot:FechaDesde>{1}</cot:FechaDesde><cot:FechaHasta>{1}</cot:FechaHasta>"
                       "<cot:Grupo>?</cot:Grupo>"
                       "</cot:Entrada></cot:wsbcucotizaciones.Execute></soapenv:Body></soapenv:Envelope>",
                       soap_namespace, xml_escape(date));
}

bool has_rate(Context& context, Date day) {
    const auto row = context.store.first(
        "SELECT Imp_cotiz FROM COTIZA {nolock} WHERE Cod_moneda = ? AND Fecha_coti = ?"_sql, {dollar, day});
    // A row whose rate is 0 counts as no rate.
    return row && row->decimal("Imp_cotiz") != 0;
}

Decimal newest_rate(Context& context, Date day) {
    const std::string rut = pgetruc(context);
    Decimal rate;
    // Asks for `day` and the four days before it, newest first. The -1 of a workstation without
    // web services is not 0, so it ends the loop at once, and the caller's test for a positive
    // rate drops it.
    for (int back = 0; back < days_asked && rate == 0; ++back) {
        rate = xgetCot(context, pdgidate(day - back), rut);
    }
    return rate;
}

// The rate goes in under `day` even when the bank gave it for an earlier date. The audit line is
// written only once the insert has succeeded.
void store_rate(Context& context, Date day, const Decimal& rate) {
    const Outcome outcome = context.store.write(
        "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (?, ?, ?, 0, 0)"_sql,
        {dollar, day, rate});
    if (outcome == Outcome::done) {
        paudit(context, daemon_user, fmt::format("Tipo de Cambio establecido en {:>10}", rate.text(4)));
    }
}

/// A Saturday or a Sunday gives the Friday before.
Date last_weekday(Date day) {
    constexpr int friday = 5;
    // Relies on Sunday being numbered 7: 7 - 5 takes it back two days, and a Saturday, 6, goes
    // back one.
    return day.weekday() > friday ? day - (day.weekday() - friday) : day;
}

Quote quote_in(std::string_view file, std::string_view currency, Date day) {
    // The blanks on both sides keep the code from matching inside a longer word.
    const std::size_t marker = file.find(fmt::format(" {} ", currency));
    if (marker == std::string_view::npos) {
        return {};
    }
    const auto rate_at = [&](std::size_t distance) {
        // Distances count from the blank before the currency code, and each rate is read from
        // seven characters with its decimal comma turned into a point. Text that is no number
        // gives 0.
        return Decimal::parse(strt(mid(file.substr(marker), distance + 1, 7), ",", ".")).value_or(Decimal());
    };
    return {day, rate_at(10), rate_at(22)};
}

}  // namespace

Decimal xgetCot(Context& context, std::string_view date, std::string_view rut) {
    if (!xHayWS(context)) {
        return -1;
    }
    const std::string answer =
        context.web.callws(Server::central_bank, context.settings.central_bank.url,
                           "Cotizaaction/AWSBCUCOTIZACIONES.Execute", rut, rate_request(date));
    // An answer without a readable TCC gives 0, the same as a date without a rate.
    return Decimal::parse(value_of(answer, "TCC")).value_or(Decimal());
}

void pdaemdgi9(Context& context) {
    const Date day = context.clock.today();
    if (!has_rate(context, day)) {
        // Rounding comes before the tests, so they judge the value that would be stored: 0.00004
        // becomes 0 and is left out.
        if (const Decimal rate = newest_rate(context, day).rounded(4); rate > 0 && rate < beyond_any_rate) {
            store_rate(context, day, rate);
        }
    }
    context.store.commit();
}

Quote pgetcot(Context& context, Date date, std::string_view currency) {
    if (date.empty()) {
        return {};
    }
    // Goes back one weekday at a time: the day before a Monday is a Sunday, which becomes the
    // Friday.
    for (Date day = last_weekday(date);; day = last_weekday(day - 1)) {
        // The file's name holds day, month and two-digit year, so 5 March 2024 asks for
        // oicot050324.txt.
        HttpAnswer answer =
            context.web.get(Server::central_bank, fmt::format("{}/Cotizaciones/oicot{:02}{:02}{:02}.txt",
                                                              context.settings.central_bank.files_url,
                                                              day.day(), day.month(), day.year() % 100));
        // The ten days count from the date asked for, not from the weekday on which the search
        // began.
        if (day < date - oldest_file_days) {
            return {};
        }
        // Only a 404, meaning no file for that day, leads to an earlier one. Any other failure
        // ends the search with an empty quote, so that an outage can't pass an older rate off as
        // the newest.
        if (answer.status != 404) {
            const bool found = answer.status > 0 && answer.status < 300;
            return found ? quote_in(as_utf8(std::move(answer.body)), currency, day) : Quote{};
        }
    }
}

}  // namespace demonio
