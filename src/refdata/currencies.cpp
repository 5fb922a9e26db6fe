/*
 * Converts amounts between currencies with the rates of COTIZA, dividing by the origin's units per
 * dollar and multiplying by the target's. The dollar's rate in pesos is found first, because the
 * peso's units and those of a currency quoted in pesos derive from it. A separate lookup gives the
 * newest value of an index.
 */
#include "refdata/currencies.h"

#include "refdata/look_up.h"

namespace demonio {
namespace {

bool is_known(Context& context, int currency) {
    return look_up(context, "SELECT Cod_moneda FROM MONEDA {nolock} WHERE Cod_moneda = ?"_sql, {currency})
        .has_value();
}

// Walks back from `date` to `oldest` until a row has a positive rate in the chosen column, and
// gives 0 when none has. With "=" both ends are the same day, so no older rate can stand in.
Decimal dollar_rate(Context& context, Date date, std::string_view criterion) {
    // Nearly always the newest row settles it, so the rows are read one at a time.
    const Date oldest = criterion.starts_with('=') ? date : date - 60;
    // The default "<=" has "=" here, which picks Imp_cotiz.
    const char letter = criterion.size() > 1 ? criterion[1] : ' ';
    const char* const column = letter == 'C' ? "Arbitraje_" : letter == 'V' ? "MoneIndice" : "Imp_cotiz";
    Decimal rate;
    for (Date newest = date; rate <= 0;) {
        const auto row = look_up(
            context, R"(SELECT {top 1} Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice FROM COTIZA {nolock}
                                             WHERE Cod_moneda = 2 AND Fecha_coti >= ? AND Fecha_coti <= ?
                                             ORDER BY Fecha_coti DESC)"_sql,
            {oldest, newest});
        // A row without a date ends the search, since the next window is reckoned from that date.
        if (!row || row->date("Fecha_coti").empty()) {
            break;
        }
        rate = row->decimal(column);
        // Each pass ends its window the day before the row just read, so the loop can't meet that
        // row again: a zero rate on the 10th makes the next query stop at the 9th.
        newest = row->date("Fecha_coti") - 1;
    }
    return rate;
}

/// How many units of a currency make one dollar; 0 when it has no rate.
Decimal units_per_dollar(Context& context, int currency, Date date, const Decimal& pesos_per_dollar) {
    if (currency <= dollar) {
        return currency == peso ? pesos_per_dollar : 1;
    }
    // Only the newest row of the 30 days is read; unlike the dollar's search, this one does not go
    // on to an older row when the rates are zero.
    const auto row = look_up(context, R"(SELECT {top 1} Imp_cotiz, Arbitraje_ FROM COTIZA {nolock}
                                         WHERE Cod_moneda = ? AND Fecha_coti >= ? AND Fecha_coti <= ?
                                         ORDER BY Fecha_coti DESC)"_sql,
                             {currency, date - 30, date});
    if (!row) {
        return 0;
    }
    const Decimal pesos_per_unit = row->decimal("Imp_cotiz");
    // At 40 pesos per dollar and 8 pesos per unit, 40 / 8 gives 5 units per dollar. Without a peso
    // price, Arbitraje_ is taken as the units per dollar as it stands.
    return pesos_per_unit != 0 ? pesos_per_dollar / pesos_per_unit : row->decimal("Arbitraje_");
}

}  // namespace

Decimal pxchange(Context& context, const Decimal& amount, int origin, int target, Date date,
                 std::string_view criterion) {
    if (origin == target || amount == 0) {
        return amount;
    }
    const Decimal rate = is_known(context, dollar) ? dollar_rate(context, date, criterion) : 0;
    if (rate == 0 || (origin > dollar && !is_known(context, origin))) {
        return 0;
    }
    const Decimal origin_units = units_per_dollar(context, origin, date, rate);
    // Keeps a missing rate from becoming a division by zero.
    if (origin_units == 0) {
        return 0;
    }
    // With the dollar at 40 pesos, 800 pesos are 20 dollars; a target of 5 units per dollar then
    // gives 100.
    const Decimal dollars = amount / origin_units;
    if (target > dollar && !is_known(context, target)) {
        return dollars;
    }
    return dollars * units_per_dollar(context, target, date, rate);
}

Decimal pgetbase(Context& context, int code, Date date) {
    // The search has no oldest date, so a value stays in force until a newer row replaces it.
    const auto row = look_up(context, R"(SELECT {top 1} MoneIndice FROM COTIZA {nolock}
                                         WHERE Cod_moneda = ? AND Fecha_coti <= ? ORDER BY Fecha_coti DESC)"_sql,
                             {code, date});
    return row ? row->decimal("MoneIndice") : 0;
}

}  // namespace demonio
