#pragma once

#include "platform/context.h"

namespace demonio {

struct VatRate {
    int Cod_iva = 0;
    Decimal IvaPor;  // in percent
};

struct VatTable {
    std::optional<VatRate> basic;
    std::optional<VatRate> minimum;
    std::optional<VatRate> exempt;
};

/// `table` with the rates in force at `date` put into it. A kind that has none keeps what it held.
[[nodiscard]] VatTable pcargar(Context& context, Date date, VatTable table = {});

/// The rate of one VAT code at `second_date` or, when that is empty, at `first_date`; 0 when there is none.
[[nodiscard]] Decimal pgetiva(Context& context, int code, Date first_date, Date second_date = {});

}  // namespace demonio
