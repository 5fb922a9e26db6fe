// The central bank's exchange rates.
#pragma once

#include "platform/context.h"

namespace demonio {

/// The dollar rate of a "YYYY-MM-DD" date. 0 when the bank has none or does not answer; -1 when this
/// workstation cannot call web services.
[[nodiscard]] Decimal xgetCot(Context& context, std::string_view date, std::string_view rut);

/// Gives COTIZA a dollar rate for today, unless it has one: the bank's newest of the last five days. When the
/// bank gives none, nothing is stored or shown. Commits.
void pdaemdgi9(Context& context);

struct Quote {
    Date date;  // of the file that was read; empty, with both rates 0, when there is no quote
    Decimal buying;
    Decimal selling;
};

/// The rates of a currency in the bank's newest daily file, from `date` to ten days before it.
[[nodiscard]] Quote pgetcot(Context& context, Date date, std::string_view currency);

}  // namespace demonio
