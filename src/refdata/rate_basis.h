#pragma once

#include <functional>
#include <string>

#include "base/date.h"
#include "base/decimal.h"

namespace demonio {

/// What of a document decides which rates apply to it, in its CFE and in the daily report alike.
struct RateBasis {
    /// Pesos for one unit of a currency at a date, as `pxchange` gives them; 0 when there is no rate.
    using Quotation = std::function<Decimal(int currency, Date date)>;

    std::string DocuTip;
    int dgi_type = 0;
    Date DocuFchEmi;
    Date DocuAfcFch;
    Date CarpFchIni;
    int DocuMoneda = 0;
    Decimal DocuCotiza;

    /// The date of the VAT rates: a note takes those of the document that it affects.
    [[nodiscard]] Date reference_date() const;
    /// Pesos for one unit of the document's currency. Where there is no quotation the document's own rate
    /// stands in; 0 when it has none either.
    [[nodiscard]] Decimal exchange_rate(const Quotation& quotation) const;
};

}  // namespace demonio
