/*
 * Builds the daily report by passing each document signed on the date through a Classifier and
 * then a ReportTally. The Classifier drops what does not belong, fixes type, branch, dates and VAT
 * percentages, and works out the amounts in pesos of issued documents; the tally adds the entry to
 * the report. Types and rates are looked up once and kept for the length of one report. VAT
 * percentages also carry over from one document to the next, so the order in which documents
 * arrive can matter.
 */
#include "reporting/day_summary.h"

#include <fmt/core.h>

#include "refdata/cfe_type.h"
#include "refdata/currencies.h"
#include "refdata/document_types.h"
#include "refdata/vat.h"
#include "reporting/report_tally.h"
#include "reporting/signed_documents.h"

namespace demonio {
namespace {

Amounts amounts_in_pesos(const SignedDocument& document, const ReportEntry& entry, const Decimal& rate) {
    const AmountRules rules{.DocuTip = document.basis.DocuTip,
                            .export_type = is_export_type(entry.dgi_type),
                            .basic_percent = entry.basic_percent,
                            .minimum_percent = entry.minimum_percent,
                            .DocuDto1 = document.DocuDto1,
                            .DocuDto2 = document.DocuDto2};
    // Without lines, the header's totals have to serve instead.
    if (document.lines.empty()) {
        return Amounts::without_lines(rules, document.DocuMerca, document.DocuPorIva).settled(rules, rate);
    }
    Amounts amounts;
    for (const DocumentLine& line : document.lines) {
        amounts.add(rules, line);
    }
    return amounts.settled(rules, rate);
}

/// The pesos above which a ticket is counted apart.
Decimal ui_limit(Context& context, Date date) {
    // With a unit at 5.50 pesos the limit is 55,000 before the change-over day and 27,500 from
    // that day on.
    return pgetbase(context, indexed_unit, date) * (date < Date(2022, 11, 1) ? 10'000 : 5'000);
}

// `look_up` runs only on a miss, and its result is kept even when it is zero or empty, so a
// missing rate is asked for once. The reference stays valid while the map grows, since std::map
// does not move its elements.
template <typename Key, typename Value>
const Value& remembered(std::map<Key, Value>& known, const Key& key, const auto& look_up) {
    const auto found = known.find(key);
    return found != known.end() ? found->second : known.emplace(key, look_up()).first->second;
}

void warn(Operator& person, const DocumentKey& key, std::string_view problem) {
    person.status(fmt::format("Reporte Diario: {} {}", key.label(), problem));
}

/// Turns the documents of one report into its entries, looking each type and rate up once.
class Classifier {
public:
    explicit Classifier(Context& context) : context_(context) {}

    /// Nothing for a document that has no place in the report.
    std::optional<ReportEntry> entry_of(const SignedDocument& document) {
        RateBasis basis = document.basis;
        // The type that the document was signed with wins over the one set for its DocuTip.
        basis.dgi_type = document.signed_type.value_or(dgi_type(basis.DocuTip));
        const DgiState state = document.DocuStatDG;
        // By state, only unsigned documents and those whose envelope was refused are left out; a
        // rejected document still gets an entry.
        if (basis.dgi_type == 0 || !has_cfe_class(basis.DocuTip) || state == DgiState::not_signed ||
            state == DgiState::envelope_rejected) {
            return std::nullopt;
        }
        // The type and the kind that the document was signed as, whatever its debtor's RUC and category.
        const auto signed_as = cfe_type(basis.dgi_type);
        take_vat_rates(basis.reference_date());
        // Without a positive SucuCDGI the document goes under its SucuCod: 0 and 3 give branch 3.
        ReportEntry entry{.key = document.key(),
                          .dgi_type = basis.dgi_type,
                          .ticket = signed_as && signed_as->kind == CfeKind::etck,
                          .state = state,
                          .branch = document.SucuCDGI > 0 ? document.SucuCDGI : document.SucuCod,
                          .issue_date = basis.DocuFchEmi,
                          .export_date = basis.CarpFchIni.empty() ? basis.DocuFchEmi : basis.CarpFchIni,
                          .basic_percent = basic_percent_,
                          .minimum_percent = minimum_percent_};
        // Other entries keep their initial amounts, and no exchange rate is looked up for them.
        if (entry.issued()) {
            const Decimal rate = exchange_rate(basis);
            if (rate == 0) {
                warn(context_.person, entry.key, "no tiene cotización y se declara sin importes");
            }
            entry.amounts = amounts_in_pesos(document, entry, rate);
        }
        return entry;
    }

private:
    int dgi_type(const std::string& DocuTip) {
        return remembered(types_, DocuTip, [&] { return pgete2(context_, DocuTip); });
    }

    /// A kind with no rate in force keeps that of an earlier document.
    void take_vat_rates(Date date) {
        const VatTable& rates = remembered(vat_tables_, date, [&] { return pcargar(context_, date); });
        // The carry-over lives in these fields, not in the cached table: after a basic rate of 22
        // percent, a date whose table has no basic rate still gives 22.
        basic_percent_ = rates.basic ? rates.basic->IvaPor : basic_percent_;
        minimum_percent_ = rates.minimum ? rates.minimum->IvaPor : minimum_percent_;
    }

    Decimal exchange_rate(const RateBasis& basis) {
        return basis.exchange_rate([this](int currency, Date date) {
            return remembered(quotations_, std::pair(currency, date),
                              [&] { return pxchange(context_, 1, currency, peso, date); });
        });
    }

    Context& context_;
    std::map<std::string, int> types_;
    std::map<Date, VatTable> vat_tables_;
    std::map<std::pair<int, Date>, Decimal> quotations_;
    Decimal basic_percent_;
    Decimal minimum_percent_;
};

}  // namespace

ReporteDefType summarise_day(Context& context, Date date) {
    // The limit follows the report's date, whatever date each document was issued on.
    ReportTally tally(ui_limit(context, date));
    Classifier classifier(context);
    for_each_signed_document(context.store, date, [&](const SignedDocument& document) {
        const auto entry = classifier.entry_of(document);
        if (entry && !tally.add(*entry)) {
            warn(context.person, entry->key,
                 fmt::format("es del tipo {}, que no tiene resumen", entry->dgi_type));
        }
    });
    // Gives up the tally, so it has to come after the last document.
    return std::move(tally).finish();
}

}  // namespace demonio
