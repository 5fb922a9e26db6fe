/*
 * Chooses the date and the exchange rate for a document from its own fields, asking the caller's
 * function for quotations.
 */
#include "refdata/rate_basis.h"

#include "refdata/currencies.h"

namespace demonio {

Date RateBasis::reference_date() const {
    return DocuTip.starts_with('N') && !DocuAfcFch.empty() ? DocuAfcFch : DocuFchEmi;
}

Decimal RateBasis::exchange_rate(const Quotation& quotation) const {
    constexpr int export_invoice = 121;
    if (DocuMoneda == peso) {
        return 1;
    }
    Decimal rate;
    if (dgi_type == export_invoice) {
        rate = quotation(DocuMoneda, CarpFchIni.empty() ? DocuFchEmi : CarpFchIni);
    } else if (DocuTip.starts_with("NC")) {
        // A credit note's own recorded rate goes before any quotation; elsewhere it only stands in
        // for a missing one.
        rate = DocuCotiza > 0 ? DocuCotiza : quotation(DocuMoneda, reference_date());
    } else {
        rate = quotation(DocuMoneda, DocuFchEmi);
    }
    // The comparison with zero keeps a negative DocuCotiza from being returned.
    return rate > 0 ? rate : std::max(DocuCotiza, Decimal());
}

}  // namespace demonio
