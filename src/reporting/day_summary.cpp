#include "reporting/day_summary.h"

#include <fmt/core.h>

#include "base/text.h"
#include "refdata/currencies.h"
#include "reporting/report_lookups.h"
#include "reporting/report_tally.h"
#include "reporting/signed_documents.h"

namespace demonio {
namespace {

enum class ReportedClass { none, eTck, eFact, eRemi, eResg };

ReportedClass class_of(const SignedDocument& document) {
    const std::string& type = document.basis.DocuTip;
    if (type.starts_with("REMI") || type.starts_with("NDRE")) {
        return ReportedClass::eRemi;
    }
    if (type.starts_with("FC") || type.starts_with("NC") || type.starts_with("DC")) {
        const bool consumer = is_blank(document.Ruc_deudor) || document.CateTip == 2 || document.CateTip == 3;
        return consumer ? ReportedClass::eTck : ReportedClass::eFact;
    }
    return type.starts_with("ER") ? ReportedClass::eResg : ReportedClass::none;
}

/// One document type serves the credit notes of both invoices and tickets.
int reported_type(std::string_view DocuTip, int dgi_type, ReportedClass reported_class) {
    constexpr int invoice_credit_note = 112;
    constexpr int ticket_credit_note = 102;
    const bool credits_a_ticket = DocuTip.starts_with("NCRF") && dgi_type == invoice_credit_note &&
                                  reported_class == ReportedClass::eTck;
    return credits_a_ticket ? ticket_credit_note : dgi_type;
}

Amounts amounts_in_pesos(const SignedDocument& document, const ReportEntry& entry, const Decimal& rate) {
    const AmountRules rules{.DocuTip = document.basis.DocuTip,
                            .export_type = is_export_type(entry.dgi_type),
                            .basic_percent = entry.basic_percent,
                            .minimum_percent = entry.minimum_percent,
                            .DocuDto1 = document.DocuDto1,
                            .DocuDto2 = document.DocuDto2};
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
    return pgetbase(context, indexed_unit, date) * (date < Date(2022, 11, 1) ? 10'000 : 5'000);
}

/// One reading of the day's documents.
class DayScan {
public:
    DayScan(ReportLookups& lookups, const Decimal& ui_limit) : lookups_(lookups), tally_(ui_limit) {}

    void add(const SignedDocument& document) {
        const ReportedClass reported_class = class_of(document);
        RateBasis basis = document.basis;
        basis.dgi_type = reported_type(basis.DocuTip, lookups_.dgi_type(basis.DocuTip), reported_class);
        if (basis.dgi_type == 0 || reported_class == ReportedClass::none ||
            document.DocuStatDG == DgiState::not_signed ||
            document.DocuStatDG == DgiState::envelope_rejected) {
            return;
        }
        take_vat_rates(basis);
        ReportEntry entry{.key = document.key(),
                          .dgi_type = basis.dgi_type,
                          .ticket = reported_class == ReportedClass::eTck,
                          .state = document.DocuStatDG,
                          .branch = document.SucuCDGI > 0 ? document.SucuCDGI : document.SucuCod,
                          .issue_date = basis.DocuFchEmi,
                          .export_date = basis.CarpFchIni.empty() ? basis.DocuFchEmi : basis.CarpFchIni,
                          .basic_percent = basic_percent_,
                          .minimum_percent = minimum_percent_};
        if (entry.issued()) {
            const Decimal rate = lookups_.exchange_rate(basis);
            if (rate == 0) {
                warn(entry, "no tiene cotización y se declara sin importes");
            }
            entry.amounts = amounts_in_pesos(document, entry, rate);
        }
        if (!tally_.add(entry)) {
            warn(entry, fmt::format("es del tipo {}, que no tiene resumen", entry.dgi_type));
        }
    }

    ReporteDefType finish(Operator& person) && {
        for (const std::string& warning : warnings_) {
            person.status(warning);
        }
        return std::move(tally_).finish();
    }

private:
    /// A kind with no rate in force keeps that of an earlier document.
    void take_vat_rates(const RateBasis& basis) {
        const VatTable rates = lookups_.vat_rates(basis);
        basic_percent_ = rates.basic ? rates.basic->IvaPor : basic_percent_;
        minimum_percent_ = rates.minimum ? rates.minimum->IvaPor : minimum_percent_;
    }

    void warn(const ReportEntry& entry, std::string_view problem) {
        warnings_.push_back(fmt::format("Reporte Diario: {} {}", entry.key.label(), problem));
    }

    ReportLookups& lookups_;
    ReportTally tally_;
    Decimal basic_percent_;
    Decimal minimum_percent_;
    std::vector<std::string> warnings_;
};

}  // namespace

ReporteDefType summarise_day(Context& context, Date date) {
    const Decimal limit = ui_limit(context, date);
    ReportLookups lookups;
    lookups.prepare(context, distinct_rate_bases(context.store, date));
    // The day is read again only when another application has changed it since the lookups were prepared.
    for (;;) {
        DayScan scan(lookups, limit);
        for_each_signed_document(context.store, date,
                                 [&scan](const SignedDocument& document) { scan.add(document); });
        if (!lookups.fetch_missing(context)) {
            return std::move(scan).finish(context.person);
        }
    }
}

}  // namespace demonio
