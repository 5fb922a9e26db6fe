// The values that COTIZA holds. A missing value is 0, without a message.
#pragma once

#include "platform/context.h"

namespace demonio {

inline constexpr int peso = 1;
inline constexpr int dollar = 2;
/// Codes of COTIZA that are no currencies.
inline constexpr int indexed_unit = 97;
inline constexpr int report_status = 98;

/// `amount` in another currency at `date`, by way of the dollar and without rounding.
/// The criterion's first character is "=" for a dollar rate of that very day, else the newest of 60 days
/// counts; its second picks the dollar's column: "C" Arbitraje_, "V" MoneIndice, else Imp_cotiz.
[[nodiscard]] Decimal pxchange(Context& context, const Decimal& amount, int origin, int target, Date date,
                               std::string_view criterion = "<=");

/// The value of an index, such as the UI, in force at `date`.
[[nodiscard]] Decimal pgetbase(Context& context, int code, Date date);

}  // namespace demonio
