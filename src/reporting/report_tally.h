// Summing a day's documents into the summaries of its report. Nothing here touches the database.
#pragma once

#include <map>
#include <set>
#include <tuple>

#include "base/date.h"
#include "base/document_key.h"
#include "documents/report.h"
#include "refdata/amounts.h"

namespace demonio {

/// What one document brings to the report.
struct ReportEntry {
    DocumentKey key;
    int dgi_type = 0;
    bool ticket = false;
    DgiState state = DgiState::accepted;
    int branch = 0;  // as DGI numbers it
    Date issue_date;
    Date export_date;
    Decimal basic_percent;
    Decimal minimum_percent;
    Amounts amounts;  // settled, in pesos; none unless it was issued

    [[nodiscard]] bool issued() const { return state >= DgiState::not_signed; }
    [[nodiscard]] bool annulled() const { return state == DgiState::rejected || state == DgiState::annulled; }
};

/// Runs of consecutive numbers of one series, in the order in which they were begun.
class NumberRanges {
public:
    /// Extends the newest range that ends just before the document's number, or begins one.
    void add(const DocumentKey& key);
    /// When there are more than DGI takes, ranges that touch are joined.
    [[nodiscard]] std::vector<RDU_Item> finish() &&;

private:
    std::vector<RDU_Item> ranges_;
    std::set<std::tuple<std::string, std::int64_t, std::size_t>> ends_;  // series, last number, position
};

class ReportTally {
public:
    /// Tickets whose net is above `ui_limit` pesos are counted apart.
    explicit ReportTally(Decimal ui_limit) : ui_limit_(std::move(ui_limit)) {}

    /// False when the report has no summary for the entry's type; it then counts only in the header.
    bool add(const ReportEntry& entry);
    /// The summaries, and of the header the number of documents.
    [[nodiscard]] ReporteDefType finish() &&;

private:
    /// What is kept beside a summary while it grows.
    struct Ledger {
        NumberRanges used;
        NumberRanges annulled;
        std::map<std::pair<int, Date>, std::size_t> item_positions;
    };

    template <typename Item>
    void add_to(Summary<Item>& summary, const ReportEntry& entry);

    Decimal ui_limit_;
    ReporteDefType report_;
    std::map<int, Ledger> ledgers_;  // by DGI type
};

}  // namespace demonio
