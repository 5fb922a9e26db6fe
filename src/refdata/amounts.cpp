/*
 * Sorts the lines of a document into totals by kind of tax and then settles them. The caller adds
 * each line with `add`, or starts from `without_lines`, and calls `settled` once at the end;
 * `vat_on` works on the settled amounts. Until then the sums stay unrounded, so that no rounding
 * builds up from line to line.
 */
#include "refdata/amounts.h"

namespace demonio {

bool is_export_type(int dgi_type) {
    return (dgi_type >= 121 && dgi_type <= 124) || dgi_type == 221 || dgi_type == 224;
}

// The order of the tests decides. An indicator of 6 or 7 wins even on an export, and an export
// wins over the percentage. On an "ER" document the basic and the 0 percentages are passed over,
// so a line at 0 ends as withheld, while the minimum percentage still counts as such.
LineKind AmountRules::kind_of(const DocumentLine& line) const {
    const bool resguardo = DocuTip.starts_with("ER");
    // Both sides are rounded to 2 decimals, so that extra decimals in a stored percentage do not
    // break the match.
    const Decimal percent = line.Por_iva.rounded(2);
    if (line.DLinIndFac == 6 || line.DLinIndFac == 7) {
        return LineKind::non_billable;
    }
    if (export_type) {
        return LineKind::exported;
    }
    if (percent == basic_percent.rounded(2) && !resguardo) {
        return LineKind::basic;
    }
    if (percent == minimum_percent.rounded(2)) {
        return LineKind::minimum;
    }
    if (percent == 0 && !resguardo) {
        return LineKind::exempt;
    }
    // The percentages 99.99 and 99.98 are marks and not rates: 99.99 * 100 = 9999.
    const bool marks_non_billable = percent * 100 == 9999 || percent * 100 == 9998;
    return marks_non_billable ? LineKind::non_billable : LineKind::withheld;
}

Decimal AmountRules::retention_of(const DocumentLine& line) const {
    // Quantity 2 at 500 with 7 percent withholds 70, or -70 on an "ERDE" document. Rounding is
    // left to `settled`.
    const Decimal withheld = line.DocuCantid * line.Precio * line.Por_iva / 100;
    return DocuTip.starts_with("ERDE") ? -withheld : withheld;
}

Decimal AmountRules::discount_factor() const {
    // Discounts of 10 and 5 give 0.90 * 0.95 = 0.855, not 0.85.
    return (1 - DocuDto1 / 100) * (1 - DocuDto2 / 100);
}

void Amounts::add(const AmountRules& rules, const DocumentLine& line) {
    net += line.DocuNetoLi;
    switch (rules.kind_of(line)) {
        case LineKind::non_billable: break;
        case LineKind::exported: exported += line.DocuNetoLi; break;
        case LineKind::basic: basic += line.DocuNetoLi; break;
        case LineKind::minimum: minimum += line.DocuNetoLi; break;
        case LineKind::exempt: exempt += line.DocuNetoLi; break;
        case LineKind::withheld: retention += rules.retention_of(line); break;
    }
}

// Puts the whole amount under one kind, testing in the same order as `kind_of`. A percentage that
// matches none leaves it in `net` alone.
Amounts Amounts::without_lines(const AmountRules& rules, const Decimal& DocuMerca,
                               const Decimal& DocuPorIva) {
    Amounts amounts{.net = DocuMerca};
    const Decimal percent = DocuPorIva.rounded(2);
    if (rules.export_type) {
        amounts.exported = DocuMerca;
    } else if (percent == rules.basic_percent.rounded(2)) {
        amounts.basic = DocuMerca;
    } else if (percent == rules.minimum_percent.rounded(2)) {
        amounts.minimum = DocuMerca;
    } else if (percent == 0) {
        amounts.exempt = DocuMerca;
    }
    return amounts;
}

Amounts Amounts::settled(const AmountRules& rules, const Decimal& rate) const {
    if (rules.export_type) {
        return {.net = net, .exported = (exported * rate).rounded(2)};
    }
    // 1000 with a discount factor of 0.855 and a rate of 40 becomes 34200. Each amount is rounded
    // by itself, so the kinds need not add up exactly to the rounded net.
    const Decimal factor = rules.discount_factor() * rate;
    return {.net = (net * factor).rounded(2),
            .basic = (basic * factor).rounded(2),
            .minimum = (minimum * factor).rounded(2),
            .exempt = (exempt * factor).rounded(2),
            .retention = (retention * rate).rounded(2)};
}

Decimal vat_on(const Decimal& amount, const Decimal& percent) {
    // 1000.50 at 22 percent gives 220.11.
    return (amount * percent / 100).rounded(2);
}

}  // namespace demonio
