/*
 * Turns the lines of a document into CFE items and the totals that go with them. `fill_detail`
 * checks the number of lines and hands over to one of three fillers: for a remito, a resguardo or
 * a sale. Each walks the lines once, feeding a running Amounts and appending items, and takes its
 * totals from the settled Amounts. The withheld total in the header doubles as a running figure:
 * each new item is worked out against what earlier ones have already entered there.
 */
#include "daemon/cfe_detail.h"

#include <algorithm>

#include <fmt/core.h>

namespace demonio {
namespace {

/// DGI's billing indicators.
namespace indicator {
constexpr int exempt = 1;
constexpr int minimum = 2;
constexpr int basic = 3;
constexpr int free_of_charge = 5;
constexpr int non_billable = 6;
constexpr int non_billable_negative = 7;
// Given to every item of a document whose type starts with "NDRE". Being other than 0, it also
// makes the builder add a reference.
constexpr int reduces_remito = 8;
// Marks a negative withholding, whose figures appear in the item without their sign. It makes the
// builder add a reference too.
constexpr int adjusts_resguardo = 9;
constexpr int exported = 10;
}  // namespace indicator

Decimal magnitude(const Decimal& value) {
    return value < 0 ? -value : value;
}

// The stored indicator matters in two cases only: free of charge, if the amount is 0, and negative
// non-billable. Otherwise the kind of line decides.
int indicator_of(const SourceLine& line, LineKind kind) {
    if (line.DLinIndFac == indicator::free_of_charge && line.DocuNetoLi == 0) {
        return indicator::free_of_charge;
    }
    switch (kind) {
        case LineKind::exempt: return indicator::exempt;
        case LineKind::minimum: return indicator::minimum;
        case LineKind::basic: return indicator::basic;
        case LineKind::exported: return indicator::exported;
        case LineKind::non_billable:
        case LineKind::withheld: break;
    }
    // Withheld lines share this pair with the non-billable ones. An amount of 50 gives 6 and one
    // of -50 gives 7, but a stored 7 gives 7 whatever the sign.
    const bool negative = line.DLinIndFac == indicator::non_billable_negative || line.DocuNetoLi < 0;
    return negative ? indicator::non_billable_negative : indicator::non_billable;
}

dgi_Item_Det_Fact goods_item(const SourceLine& line) {
    // The quantity is rounded here, before any price is derived from it, so that the price fits
    // the quantity that is declared.
    return {.nomitem = required(line.NomItem, "nombre del artículo"),
            .cantidad = line.DocuCantid.rounded(3),
            .unimed = required(line.UniMed, "unidad de medida")};
}

/// The amount is what counts: a missing price follows from it, and the quantity takes its sign, since a price
/// cannot be negative.
void set_price(dgi_Item_Det_Fact& item, const Decimal& amount, const Decimal& stored_price) {
    // A quantity of 0 counts as 1, which also keeps the division below from failing.
    const Decimal units = item.cantidad == 0 ? 1 : magnitude(item.cantidad);
    item.montoitem = amount;
    // The sign must be set before the price is derived. An amount of -100 for 3 units without a
    // price gives quantity -3 and price 33.333333, and their product rounds back to -100.00.
    item.cantidad = amount < 0 ? -units : units;
    item.preciounitario = stored_price == 0 ? (amount / item.cantidad).rounded(6) : magnitude(stored_price);
}

/// DGI checks that quantity times price, less the discount and plus the surcharge, is the item's amount.
void explain_difference(dgi_Item_Det_Fact& item) {
    // For 2 units at 50 and an amount of 90 the difference is -10, a discount of 10; for an amount
    // of 105 it is a surcharge of 5.
    const Decimal difference = item.montoitem - (item.cantidad * item.preciounitario).rounded(2);
    (difference < 0 ? item.descuentomonto : item.recargomnt) = magnitude(difference);
}

/// Enters `value`, withheld on `base`, into the item and into the totals.
void withhold(dgi_Item_Det_Fact& item, dgi_Totales& totals, const SourceLine& line, const Decimal& base,
              const Decimal& value) {
    require_fact(!line.CodRet.empty() && line.CodRet.size() <= 8,
                 fmt::format("código de retención de la línea al {}%", line.Por_iva.short_text()));
    // The item shows magnitudes, while the totals below take `value` with its sign, so a negative
    // withholding lowers them.
    item.retencperceps.push_back({line.CodRet, magnitude(line.Por_iva), magnitude(base), magnitude(value)});

    // The totals keep one entry for each code: two lines of the same code with 10 and 5 give one
    // entry of 15.
    auto& by_code = totals.retencperceps;
    const auto found = std::ranges::find(by_code, line.CodRet, &dgi_RetPerc::codret);
    (found != by_code.end() ? *found : by_code.emplace_back(dgi_RetPerc{.codret = line.CodRet})).valretperc +=
        value;
    totals.mnttotretenido += value;
    require_fact(by_code.size() <= 20, "más de 20 códigos de retención");
}

/// A document without lines at a percentage that is no VAT rate would be declared as nothing at all.
void require_known_percentage(const CfeSource& source, const AmountRules& rules) {
    const SourceLine& line = source.lines.front();
    const Decimal& percent = line.Por_iva;
    // Only a document without own lines can be refused here, and only for a percentage that counts
    // as withheld and is neither 0 nor the basic rate.
    require_fact(source.has_own_lines || rules.kind_of(line) != LineKind::withheld || percent == 0 ||
                     percent == rules.basic_percent,
                 fmt::format("tasa de IVA {}%", percent.short_text()));
}

void add_discount(CfeSubDocument& cfe, int indfact, const Decimal& before, const Decimal& after) {
    constexpr int as_amount = 1;
    require_fact(after >= 0, "total negativo");
    // Equal amounts leave no entry. A gross of 200 that settles at 180 gives a "D" of 20, and one
    // that settles at 210 gives an "R" of 10.
    if (before != after) {
        cfe.dscrcgglobal.push_back({.nrolindr = static_cast<int>(cfe.dscrcgglobal.size()) + 1,
                                    .tpomovdr = after < before ? "D" : "R",
                                    .tpodr = as_amount,
                                    .glosadr = after < before ? "Descuento" : "Recargo",
                                    .valordr = magnitude(before - after),
                                    .indfactdr = indfact});
    }
}

void total_sale(CfeSubDocument& cfe, const Amounts& gross, const AmountRules& rules) {
    const Amounts net = gross.settled(rules);
    add_discount(cfe, indicator::exempt, gross.exempt, net.exempt);
    add_discount(cfe, indicator::minimum, gross.minimum, net.minimum);
    add_discount(cfe, indicator::basic, gross.basic, net.basic);
    require_fact(net.exported >= 0, "total negativo");

    dgi_Totales& totals = cfe.encabezado.totales;
    totals.mntnogrv = net.exempt;
    totals.mntexpoyasim = net.exported;
    totals.mntnetoivatasamin = net.minimum;
    totals.mntnetoivatasabasica = net.basic;
    // A rate is stated only when there is an amount under it.
    totals.ivatasamin = net.minimum != 0 ? rules.minimum_percent : 0;
    totals.ivatasabasica = net.basic != 0 ? rules.basic_percent : 0;
    // VAT is worked out on the net total of each rate, not line by line, so it can differ from a
    // sum of rounded lines.
    totals.mntivatasamin = vat_on(net.minimum, rules.minimum_percent);
    totals.mntivatasabasica = vat_on(net.basic, rules.basic_percent);
    totals.mnttotal =
        net.exempt + net.exported + net.minimum + net.basic + totals.mntivatasamin + totals.mntivatasabasica;
    // What is withheld and what is not billed stay out of the total but count in the sum to pay.
    // Both must be complete by now, so this runs after the loop over the lines.
    totals.mntpagar = totals.mnttotal + totals.mnttotretenido + totals.montonf;
}

void fill_sale(CfeSubDocument& cfe, const CfeSource& source, const AmountRules& rules) {
    dgi_Totales& totals = cfe.encabezado.totales;
    Amounts gross;
    for (const SourceLine& line : source.lines) {
        gross.add(rules, line);
        const LineKind kind = rules.kind_of(line);
        dgi_Item_Det_Fact& item = cfe.detalle.emplace_back(goods_item(line));
        item.indfact = indicator_of(line, kind);
        const bool deducted = item.indfact == indicator::non_billable_negative;
        // A deducted line carries a positive amount, and its indicator tells that it subtracts:
        // -50 becomes an item of 50 and lowers `montonf` by 50.
        set_price(item, deducted ? magnitude(line.DocuNetoLi) : line.DocuNetoLi, line.Precio);
        explain_difference(item);
        if (deducted || item.indfact == indicator::non_billable) {
            totals.montonf += deducted ? -item.montoitem : item.montoitem;
        }
        if (kind == LineKind::withheld) {
            // The value is the rounded running retention less what is already entered, so the
            // items add up to the rounded total. Two retentions of 0.004 give 0.00 and then 0.01.
            // The line must already be in `gross`.
            withhold(item, totals, line, (line.DocuCantid * line.Precio).rounded(2),
                     gross.retention.rounded(2) - totals.mnttotretenido);
        }
    }
    total_sale(cfe, gross, rules);
}

/// An export remito values its goods, but has no place for a discount or for what is not billed.
void fill_remito(CfeSubDocument& cfe, const CfeSource& source, const AmountRules& rules) {
    Amounts gross;
    for (const SourceLine& line : source.lines) {
        gross.add(rules, line);
        dgi_Item_Det_Fact& item = cfe.detalle.emplace_back(goods_item(line));
        if (source.key.DocuTip.starts_with("NDRE")) {
            item.indfact = indicator::reduces_remito;
        }
        if (rules.export_type) {
            // The price is passed as 0 so that it is derived from the amount, since no discount
            // could explain a gap between them. A line that is not exported is valued at 0.
            set_price(item, rules.kind_of(line) == LineKind::exported ? line.DocuNetoLi : 0, 0);
        }
    }
    cfe.encabezado.totales.mntexpoyasim = gross.settled(rules).exported;
    cfe.encabezado.totales.mnttotal = cfe.encabezado.totales.mntexpoyasim;
}

/// The total is rounded once, so each item takes what it adds to the rounded total, and the items add up.
void fill_resguardo(CfeSubDocument& cfe, const CfeSource& source, const AmountRules& rules) {
    dgi_Totales& totals = cfe.encabezado.totales;
    Amounts gross;
    for (const SourceLine& line : source.lines) {
        const LineKind kind = rules.kind_of(line);
        if (kind == LineKind::non_billable) {
            continue;
        }
        if (source.has_own_lines) {
            gross.add(rules, line);
        } else {
            gross = Amounts::without_lines(rules, line.DocuNetoLi, line.Por_iva);
        }
        // Settling the sum so far gives the new total. If it goes from 22.00 to 35.20, this item
        // takes 13.20.
        const Amounts net = gross.settled(rules);
        const Decimal value = net.retention + vat_on(net.basic, rules.basic_percent) +
                              vat_on(net.minimum, rules.minimum_percent) - totals.mnttotretenido;
        const Decimal base = kind == LineKind::withheld && source.has_own_lines
                                 ? line.DocuCantid * line.Precio
                                 : line.DocuNetoLi * rules.discount_factor();
        dgi_Item_Det_Fact& item = cfe.detalle.emplace_back();
        item.indfact = value < 0 ? indicator::adjusts_resguardo : 0;
        withhold(item, totals, line, base.rounded(2), value);
    }
    // Lines that are not billable were skipped, so a document with nothing else ends up here
    // without items.
    require_fact(!cfe.detalle.empty(), "línea de retención");
}

}  // namespace

void fill_detail(CfeSubDocument& cfe, CfeKind kind, const CfeSource& source, const AmountRules& rules) {
    // The limit applies to the lines as read, including those that a resguardo will skip.
    const std::size_t most_lines = kind == CfeKind::etck ? 700 : 200;
    if (source.lines.size() > most_lines) {
        throw CfeRefusal(CfeError::too_many_lines,
                         fmt::format("tiene {} líneas y DGI admite {}", source.lines.size(), most_lines));
    }
    if (kind == CfeKind::erem || kind == CfeKind::erem_exp) {
        fill_remito(cfe, source, rules);
    } else {
        require_known_percentage(source, rules);
        (kind == CfeKind::eresg ? fill_resguardo : fill_sale)(cfe, source, rules);
    }
    // Numbering comes last, so skipped lines leave no gaps, and the counter ends as the number of
    // items.
    for (dgi_Item_Det_Fact& item : cfe.detalle) {
        item.nrolindet = ++cfe.encabezado.totales.cantlindet;
    }
}

}  // namespace demonio
