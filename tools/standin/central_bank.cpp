/*
 * Gives the dollar's rate in the two forms the central bank offers, an XML answer to a query and a
 * daily text file. Both look the day up through rate_of(), so a rate set for a day shows in both.
 */
#include "standin/central_bank.h"

#include <algorithm>

#include <fmt/core.h>

namespace demonio::standin {
namespace {

constexpr std::string_view dollar_code = "2225";

// A rate stored for the day wins over the default, even a 0, which is how a single day is left
// without a rate.
double rate_of(const CentralBank& bank, const std::string& date) {
    const auto found = bank.rates.find(date);
    return found != bank.rates.end() ? found->second : bank.default_rate;
}

}  // namespace

std::string CentralBank::answer(Element query) const {
    const std::string date = query.text("FechaDesde");
    const double rate = rate_of(*this, date);
    // The check for an empty date is needed because rate_of() would give the default rate for it.
    if (rate <= 0 || date.empty() || query.find("Moneda").text("item") != dollar_code) {
        return tag("respuestastatus",
                   field("status", 0L) + field("mensaje", "No existe cotización para la fecha indicada"));
    }
    const std::string amount = fmt::format("{:.6f}", rate);
    const std::string quote =
        field("Fecha", date) + field("Moneda", dollar_code) + field("TCC", amount) + field("TCV", amount);
    return tag("respuestastatus", field("status", 1)) +
           tag("datoscotizaciones", tag("datoscotizaciones.dato", quote));
}

std::optional<std::string> CentralBank::file(const std::string& path) const {
    constexpr std::string_view prefix = "/Cotizaciones/oicot";
    // Ten characters follow the prefix: six for the date and four for ".txt". In "050324.txt" the
    // parts at 4, 2 and 0 are "24", "03" and "05", which make "2024-03-05", the form of the keys
    // in `rates`.
    if (!path.starts_with(prefix) || path.size() != prefix.size() + 10 || !path.ends_with(".txt")) {
        return std::nullopt;
    }
    const auto part = [&](std::size_t at) { return path.substr(prefix.size() + at, 2); };
    const std::string date = fmt::format("20{}-{}-{}", part(4), part(2), part(0));
    const double rate = rate_of(*this, date);
    if (rate <= 0) {
        return std::nullopt;
    }
    constexpr double selling_margin = 1;
    std::string amounts = fmt::format("{:7.3f}     {:7.3f}", rate, rate + selling_margin);
    // The file has decimal commas: 40.125 is written as "40,125" and, with the margin of 1,
    // "41,125" for selling.
    std::ranges::replace(amounts, '.', ',');
    return fmt::format("COTIZACIONES DEL {}\r\nDOLAR USD      {}\r\n", date, amounts);
}

}  // namespace demonio::standin
