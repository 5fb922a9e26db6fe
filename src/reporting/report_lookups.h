#pragma once

#include <map>

#include "refdata/rate_basis.h"
#include "refdata/vat.h"

namespace demonio {

/// The reference data of one report, each key looked up once. The database cannot be asked in the middle of a
/// scan, so a key that is not known yet gives 0 and is noted: a result counts only when `fetch_missing` then
/// finds nothing to fetch.
class ReportLookups {
public:
    [[nodiscard]] int dgi_type(const std::string& DocuTip);
    /// Only the kinds that have a rate in force at the reference date.
    [[nodiscard]] VatTable vat_rates(const RateBasis& basis);
    [[nodiscard]] Decimal exchange_rate(const RateBasis& basis);

    /// False when nothing was missing.
    bool fetch_missing(Context& context);
    /// Fetches all that documents with these bases will ask for.
    void prepare(Context& context, std::vector<RateBasis> bases);

private:
    std::map<std::string, std::optional<int>> types_;
    std::map<Date, std::optional<VatTable>> vat_tables_;
    std::map<std::pair<int, Date>, std::optional<Decimal>> quotations_;
};

}  // namespace demonio
