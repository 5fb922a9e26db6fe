/*
 * Answers a report's lookups from three maps and never from the database: an unknown key is
 * entered empty and answered with 0 or an empty table. fetch_missing then fills the empty entries,
 * and a scan has to be repeated until it returns false. prepare runs that cycle for a set of
 * bases.
 */
#include "reporting/report_lookups.h"

#include <tuple>

#include "refdata/currencies.h"
#include "refdata/document_types.h"

namespace demonio {

int ReportLookups::dgi_type(const std::string& DocuTip) {
    return types_[DocuTip].value_or(0);
}

VatTable ReportLookups::vat_rates(const RateBasis& basis) {
    return vat_tables_[basis.reference_date()].value_or(VatTable{});
}

Decimal ReportLookups::exchange_rate(const RateBasis& basis) {
    return basis.exchange_rate([this](int currency, Date date) {
        return quotations_[{currency, date}].value_or(0);
    });
}

bool ReportLookups::fetch_missing(Context& context) {
    bool fetched = false;
    const auto fill = [&fetched](auto& values, const auto& look_up) {
        for (auto& [key, value] : values) {
            // Asks whether the optional is empty, not whether it holds zero, so a fetched 0 is not
            // looked up again.
            if (!value) {
                value = look_up(key);
                fetched = true;
            }
        }
    };
    fill(types_, [&](const std::string& DocuTip) { return pgete2(context, DocuTip); });
    fill(vat_tables_, [&](Date date) { return pcargar(context, date); });
    fill(quotations_, [&](const auto& key) { return pxchange(context, 1, key.first, peso, key.second); });
    return fetched;
}

void ReportLookups::prepare(Context& context, std::vector<RateBasis> bases) {
    // More than one round, since the date of an exchange rate depends on the DGI type.
    do {
        for (RateBasis& basis : bases) {
            // While the type is still unknown it is 0, and the rates may be noted under a date
            // that the real type changes; the next round then notes the right one.
            basis.dgi_type = dgi_type(basis.DocuTip);
            std::ignore = vat_rates(basis);
            std::ignore = exchange_rate(basis);
        }
    } while (fetch_missing(context));
}

}  // namespace demonio
