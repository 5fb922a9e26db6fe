/*
 * Adds entries one by one to the summary of their DGI type: counts, ranges of used and annulled
 * numbers, and amounts per branch and date. A ledger per type holds the growing ranges and the
 * place of each item in montos. summary_members leads from a type to its member of the report, and
 * the item type of that member selects the add_amounts overload. The ranges reach the report only
 * in finish, which moves everything out of the tally, so it has to be the last call.
 */
#include "reporting/report_tally.h"

#include <algorithm>

#include "base/text.h"

namespace demonio {
namespace {

constexpr std::size_t most_ranges = 10'000;

/// The same numbers in as few ranges as possible.
std::vector<RDU_Item> joined(std::vector<RDU_Item> ranges) {
    // Sorting by series and first number puts ranges that touch side by side: 5-9 and 1-4 of one
    // series become 1-9, while 1-4 and 6-9 stay apart.
    std::ranges::sort(ranges, {},
                      [](const RDU_Item& range) { return std::tie(range.serie, range.nrodesde); });
    std::vector<RDU_Item> result;
    for (RDU_Item& range : ranges) {
        if (!result.empty() && result.back().serie == range.serie &&
            result.back().nrohasta + 1 == range.nrodesde) {
            result.back().nrohasta = range.nrohasta;
        } else {
            result.push_back(std::move(range));
        }
    }
    return result;
}

/// An item is begun by the first document of its branch and date, whose VAT rates it keeps.
template <typename Item>
Item new_item(const ReportEntry& entry, Date date) {
    Item item{.fecha = pdgidate(date), .codsuc = entry.branch};
    if constexpr (std::is_same_v<Item, Mnts_FyT_Item>) {
        item.ivatasabas = entry.basic_percent;
        item.ivatasamin = entry.minimum_percent;
    }
    return item;
}

void add_amounts(Mnts_FyT_Item& item, const ReportEntry& entry) {
    const Amounts& amounts = entry.amounts;
    // The VAT is worked out with the entry's own percents, which can differ from those that the
    // item kept from its first document.
    const Decimal basic_vat = vat_on(amounts.basic, entry.basic_percent);
    const Decimal minimum_vat = vat_on(amounts.minimum, entry.minimum_percent);
    item.mntivatasabas += basic_vat;
    item.mntivatasamin += minimum_vat;
    item.totmntivatasabas += amounts.basic;
    item.totmntivatasamin += amounts.minimum;
    item.totmntnogrv += amounts.exempt;
    item.totmnttotal += amounts.basic + amounts.minimum + amounts.exempt + basic_vat + minimum_vat;
}

void add_amounts(Mnts_Res_Item& item, const ReportEntry& entry) {
    item.totmntretenido += vat_on(entry.amounts.basic, entry.basic_percent) +
                           vat_on(entry.amounts.minimum, entry.minimum_percent) + entry.amounts.retention;
}

void add_amounts(Mnts_FExp_Item& item, const ReportEntry& entry) {
    item.totmntexpyasim += entry.amounts.exported;
    item.totmnttotal += entry.amounts.exported;
}

/// A remittance is reported without amounts.
void add_amounts(Mnts_Rem_Item& /*item*/, const ReportEntry& /*entry*/) {}

}  // namespace

void NumberRanges::add(const DocumentKey& key) {
    std::string series = trim(key.series());
    std::size_t position = ranges_.size();
    // The ends are ordered by series, last number and position, so the one just before this key is
    // the newest candidate. With ranges 0 and 3 both ending at 7, number 8 extends range 3.
    if (auto end = ends_.lower_bound({series, key.DocuNro, 0}); end != ends_.begin()) {
        const auto& [end_series, last_number, end_position] = *--end;
        if (end_series == series && last_number == key.DocuNro - 1) {
            position = end_position;
            // The old end has to go, or a repeated number could reach a range that has already
            // grown past it. As it is, a repeated number does not find its predecessor's end and
            // begins another range.
            ends_.erase(end);
        }
    }
    if (position == ranges_.size()) {
        ranges_.push_back({.serie = series, .nrodesde = key.DocuNro});
    }
    ranges_[position].nrohasta = key.DocuNro;
    ends_.emplace(std::move(series), key.DocuNro, position);
}

// Up to 10,000 ranges keep the order in which they were begun; above that they come sorted by
// series and number.
std::vector<RDU_Item> NumberRanges::finish() && {
    // Branches that share a series come one after the other, which can break its numbers into that many.
    return ranges_.size() > most_ranges ? joined(std::move(ranges_)) : std::move(ranges_);
}

template <typename Item>
void ReportTally::add_to(Summary<Item>& summary, const ReportEntry& entry) {
    constexpr bool exports = std::is_same_v<Item, Mnts_FExp_Item>;
    Ledger& ledger = ledgers_[entry.dgi_type];
    RsmnData<Item>& data = summary.rsmndata;
    summary.tipocomp = entry.dgi_type;

    if (is_contingency_type(entry.dgi_type)) {
        // A contingency document enters no other count and no range, but its amounts are still
        // added below.
        ++data.cantcfcemi;
    } else if (!exports || entry.issued() || entry.annulled()) {
        // An entry that is neither issued nor annulled gets here only outside the export
        // summaries. It then counts in cantdocsanulados and its number as used, but not in the
        // annulled ranges.
        ++(entry.issued() ? data.cantdocsemi : data.cantdocsanulados);
        ++data.cantdocsutil;
        ledger.used.add(entry.key);
        if (entry.annulled()) {
            ledger.annulled.add(entry.key);
        }
    }
    if (std::is_same_v<Item, Mnts_FyT_Item> && entry.ticket && entry.amounts.net > ui_limit_) {
        ++data.cantdocsmay_topeui;
    }

    const Date date = exports ? entry.export_date : entry.issue_date;
    // The current size of montos is the position that a new item will get, so the push_back has to
    // follow before anything else grows the vector. For a known branch and date the stored
    // position is left as it is.
    const auto [place, is_new] = ledger.item_positions.try_emplace({entry.branch, date}, data.montos.size());
    if (is_new) {
        data.montos.push_back(new_item<Item>(entry, date));
    }
    add_amounts(data.montos[place->second], entry);
}

bool ReportTally::add(const ReportEntry& entry) {
    ++report_.caratula.cantcomprobantes;
    const auto* const summary = std::ranges::find(summary_members, entry.dgi_type, &SummaryMember::dgi_type);
    if (summary == summary_members.end()) {
        return false;
    }
    std::visit([&](auto member) { add_to(report_.*member, entry); }, summary->member);
    return true;
}

ReporteDefType ReportTally::finish() && {
    for (const SummaryMember& summary : summary_members) {
        // Types without any entry get an empty ledger here, and so empty ranges.
        Ledger& ledger = ledgers_[summary.dgi_type];
        std::visit(
            [&](auto member) {
                (report_.*member).rsmndata.rngdocsutil = std::move(ledger.used).finish();
                (report_.*member).rsmndata.rngdocsanulados = std::move(ledger.annulled).finish();
            },
            summary.member);
    }
    return std::move(report_);
}

}  // namespace demonio
