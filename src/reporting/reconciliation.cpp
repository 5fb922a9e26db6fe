/*
 * Compares recent daily reports with what DGI has of them, in two passes over the same dates. The
 * first stores DGI's state and sequence for each report in COTIZA, under the currency code
 * `report_status`; the second reads those rows and has `prepdiar` write the next sequence where
 * one is due. The passes must keep this order, since the second does not ask DGI about the report
 * and acts only on what is recorded.
 */
#include "reporting/reconciliation.h"

#include <algorithm>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/company.h"
#include "refdata/currencies.h"
#include "refdata/esc_check.h"
#include "reporting/daily_report.h"
#include "signing/certificate.h"
#include "signing/dgi_queries.h"

namespace demonio {
namespace {

constexpr int most_sends_examined = 99;
constexpr int last_sequence_sent = 10;

ReportStatus status_of(std::string_view send) {
    // The first letter gives the number: D is 4, settled, and E is 5, unsettled.
    const std::string state = value_of(send, "Estado");
    return state.empty() ? ReportStatus::unknown : static_cast<ReportStatus>(state.front() - 'A' + 1);
}

/// DGI's list does not say which sequence a send had, so it is asked for one sequence after another.
std::optional<int> sequence_of(Context& context, const std::string& date, std::string_view IdReceptor,
                               int highest) {
    // Each step is one more call to DGI; counting down finds the highest matching sequence first.
    for (int sequence = highest; sequence >= 1; --sequence) {
        if (value_of(xStatRep(context, date, std::to_string(sequence)), "IdReceptor")
                .starts_with(IdReceptor)) {
            return sequence;
        }
    }
    return std::nullopt;
}

/// Committed date by date, so that no lock is held while DGI is being asked.
void record(DataStore& store, Date date, ReportState state) {
    store.write(R"(INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice)
                   VALUES (?, ?, 0, 0, 0))"_sql,
                {report_status, date});
    // Silence or a missing sequence must not overwrite what was recorded earlier.
    if (state.status < ReportStatus::dgi_silent && state.sequence > 0) {
        store.write(
            "UPDATE COTIZA SET Arbitraje_ = ?, MoneIndice = ? WHERE Cod_moneda = ? AND Fecha_coti = ?"_sql,
            {state.status, state.sequence, report_status, date});
    }
    store.commit();
}

std::optional<ReportState> recorded_state(DataStore& store, Date date) {
    const auto row = store.first(
        "SELECT Arbitraje_, MoneIndice FROM COTIZA {nolock} WHERE Cod_moneda = ? AND Fecha_coti = ?"_sql,
        {report_status, date});
    if (!row) {
        return std::nullopt;
    }
    // Both are kept in columns with decimals.
    const auto whole = [&row](const char* column) {
        // A stored 4.00 becomes "4" and then 4.
        return static_cast<int>(leading_integer(row->decimal(column).text(0)));
    };
    return ReportState{static_cast<ReportStatus>(whole("Arbitraje_")), whole("MoneIndice")};
}

bool needs_resending(ReportState state) {
    const bool refused = state.status == ReportStatus::rejected || state.status == ReportStatus::unsettled;
    // A report rejected as sequence 9 is written again as 10; one rejected as 10 is left. An
    // unknown one has no such limit.
    return state.status == ReportStatus::unknown || (refused && state.sequence < last_sequence_sent);
}

void refresh_status(Context& context, EscCheck& esc, Date date) {
    // When DGI lists no send, nothing is recorded, and a date without a row stays without one.
    if (const ReportState state = pstatrep(context, date); state.status > ReportStatus::unknown) {
        record(context.store, date, state);
        esc.after_row();
    }
}

void resend_when_needed(Context& context, EscCheck& esc, Date date) {
    const auto recorded = recorded_state(context.store, date);
    if (recorded) {
        esc.after_row();
    }
    // A date without a row counts as unknown with sequence 0, so sequence 1 is written. Being
    // positive, the number is used by `prepdiar` as it is.
    if (const ReportState state = recorded.value_or(ReportState{}); needs_resending(state)) {
        prepdiar(context, date, state.sequence + 1);
    }
}

void reconcile(Context& context) {
    EscCheck esc(context.person);
    const Date today = context.clock.today();
    // With both ends included this is at most 91 dates, and none when electronic invoicing began
    // less than ten days ago.
    const Date first = std::max(today - 100, e_invoicing_start(context));
    const Date last = today - 10;
    esc.after_row();
    for (const auto handle : {refresh_status, resend_when_needed}) {
        for (Date date = first; date <= last && !context.person.stop_requested(); date = date + 1) {
            handle(context, esc, date);
            if (esc.cancelled()) {
                break;
            }
        }
    }
}

}  // namespace

ReportState pstatrep(Context& context, Date date, ReportState state) {
    const std::string date_text = pdgidate(date);
    const std::string list = xStatRep(context, date_text, "");
    if (list.empty()) {
        // The sequence passed in survives silence; an answer without sends, below, changes nothing
        // at all.
        state.status = ReportStatus::dgi_silent;
        return state;
    }
    const auto sends = all_tokens(list, "DatosReporte");
    if (sends.empty()) {
        return state;
    }
    std::string IdReceptor;
    // Ends as the place of the settled send or, when there is none, one past the last send
    // examined. Three sends with none settled give 4, so sequences are tried from 4 down to 1.
    int position = 1;
    for (; position <= std::min<std::ptrdiff_t>(std::ssize(sends), most_sends_examined); ++position) {
        const std::string& send = sends[position - 1];
        IdReceptor = value_of(send, "IdReceptor");
        state.status = status_of(send);
        if (state.status == ReportStatus::settled) {
            break;
        }
    }
    state.sequence = sequence_of(context, date_text, IdReceptor, position).value_or(state.sequence);
    return state;
}

void pdaemdgi10(Context& context) {
    if (!is_blank(pgetcertemp(context))) {
        reconcile(context);
    }
    context.store.commit();
}

}  // namespace demonio
