// How a document's lines become amounts. The CFE builder and the daily report both use this, so that the two
// can never disagree by a cent.
#pragma once

#include <string>

#include "base/decimal.h"

namespace demonio {

/// Whether a CFE type is an export invoice, one of its notes, or an export e-Remito.
[[nodiscard]] bool is_export_type(int dgi_type);

struct DocumentLine {
    Decimal DocuNetoLi;
    int DLinIndFac = 0;
    Decimal Por_iva;
    Decimal Precio;
    Decimal DocuCantid;
};

enum class LineKind { non_billable, exported, basic, minimum, exempt, withheld };

/// What of a document decides its amounts, beside its lines.
struct AmountRules {
    std::string DocuTip;
    bool export_type = false;
    Decimal basic_percent;
    Decimal minimum_percent;
    Decimal DocuDto1;
    Decimal DocuDto2;

    [[nodiscard]] LineKind kind_of(const DocumentLine& line) const;
    /// What a line of the kind `withheld` withholds; negative on a document that gives a withholding back.
    [[nodiscard]] Decimal retention_of(const DocumentLine& line) const;
    /// The two discounts, one after the other.
    [[nodiscard]] Decimal discount_factor() const;
};

struct Amounts {
    Decimal net;  // every line, the non-billable ones too
    Decimal basic;
    Decimal minimum;
    Decimal exempt;
    Decimal retention;
    Decimal exported;

    void add(const AmountRules& rules, const DocumentLine& line);
    /// The amounts of a document that has no lines.
    [[nodiscard]] static Amounts without_lines(const AmountRules& rules, const Decimal& DocuMerca,
                                               const Decimal& DocuPorIva);
    /// Discounted, converted at `rate` and rounded to cents. Retentions and exports take no discount.
    [[nodiscard]] Amounts settled(const AmountRules& rules, const Decimal& rate = 1) const;
};

/// The tax on a settled amount, rounded to cents.
[[nodiscard]] Decimal vat_on(const Decimal& amount, const Decimal& percent);

}  // namespace demonio
