#pragma once

#include <map>
#include <optional>
#include <string>

#include "standin/xml.h"

namespace demonio::standin {

/// The central bank's dollar rates, by "YYYY-MM-DD". A rate of 0 is no rate.
struct CentralBank {
    double default_rate = 40.125;
    std::map<std::string, double> rates;

    /// The content of the answer to a rate query.
    [[nodiscard]] std::string answer(Element query) const;
    /// The daily file at "/Cotizaciones/oicotDDMMYY.txt"; nothing for another path or a day without a rate.
    [[nodiscard]] std::optional<std::string> file(const std::string& path) const;
};

}  // namespace demonio::standin
