/*
 * Asks DGI about one CFE by its key and, for `pajudgi`, corrects the stored state. `pconsultacfe`
 * turns DGI's reply into text whose first two characters are a code, and `verdict_in` reads that
 * code back, so the two must change together. `adjust` locks the row, asks, and hands the verdict
 * to `apply`, which decides whether the state moves and has an audit row written with it. The
 * commit is left to `pajudgi`; `pconsultacfe` issues none, so its callers can ask in the middle of
 * their own transaction.
 */
#include "reporting/direct_query.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/audit.h"
#include "refdata/cfe_type.h"
#include "refdata/document_types.h"
#include "reporting/token_query.h"
#include "signing/certificate.h"
#include "signing/dgi_call.h"
#include "signing/dgi_queries.h"

namespace demonio {
namespace {

constexpr int lowest_cfe_type = 100;
constexpr int voided = -1;  // a DocuStatus
constexpr char no_answer[] = "No hubo respuesta de DGI";

/// What DGI says of the CFE in each envelope that carried it. An acceptance goes first, and so gives the
/// code.
std::string verdicts_by_envelope(Context& context, int dgi_type, const DocumentKey& key) {
    const auto envelopes =
        all_tokens(xEnviosCFE(context, dgi_type, key.series(), key.DocuNro), "DatosSobres");
    // Kept apart so that the order of the envelopes does not matter: a rejection in the first and
    // an acceptance in the second still give a text that begins with the acceptance, which is what
    // `verdict_in` reads. With no verdict at all the text begins with the count, which is no code.
    std::string acceptances;
    std::string answer;
    for (const std::string& envelope : envelopes) {
        const std::string query = state_query(value_of(envelope, "IdReceptor"), value_of(envelope, "Token"));
        for (const CfeVerdict& verdict : ask_by_token(context, query, dgi_type, key.DocuNro)) {
            if (verdict.accepted()) {
                acceptances += verdict.Estado + "\r\nAceptado\r\n";
            } else if (verdict.rejected()) {
                answer += verdict.Estado + "\r\nRechazado\r\n" + verdict.MotivosRechazoCF + crlf;
            }
            answer += xml_element("TS", verdict.TmstCFE) + crlf;
        }
    }
    return acceptances + answer + fmt::format("Cantidad de Envíos: {:3}", envelopes.size());
}

/// Writes the new state and gives the text of its audit row, whose commit covers both.
std::string change_state(Context& context, const DocumentKey& key, DgiState from, DgiState to) {
    std::string text = fmt::format("DGI: Ajuste de Estado DGI de {}{:8} {:2} -> {}", key.DocuTip, key.DocuNro,
                                   static_cast<int>(from), static_cast<int>(to));
    // The old state needs no test here, since `adjust` holds the row under its update lock.
    context.store.write("UPDATE DOCUME SET DocuStatDG = ? WHERE DocuTip = ? AND DocuNro = ?"_sql,
                        {to, key.DocuTip, key.DocuNro});
    paudit(context, user_at_workstation, text);
    return text;
}

std::string stored_xml(DataStore& store, const DocumentKey& key) {
    const auto row = store.first("SELECT DocuXML FROM DOCUME {nolock} WHERE DocuTip = ? AND DocuNro = ?"_sql,
                                 {key.DocuTip, key.DocuNro});
    return row ? row->text("DocuXML") : "";
}

Adjustment apply(Context& context, const DocumentKey& key, DgiState state, DirectVerdict verdict) {
    // A pending row (1) moves to accepted (2); one already at 2 is left alone and gets no second
    // audit row.
    if (verdict == DirectVerdict::accepted && state < DgiState::accepted) {
        return {AdjustmentResult::now_accepted, change_state(context, key, state, DgiState::accepted)};
    }
    if (verdict == DirectVerdict::rejected && state >= DgiState::not_signed) {
        return {AdjustmentResult::now_rejected, change_state(context, key, state, DgiState::rejected)};
    }
    if (verdict == DirectVerdict::never_received) {
        // Only a pending row changes state. The result is the same either way, and the audit text
        // gives way to the message below.
        if (state == DgiState::pending && refused_as_repeat(stored_xml(context.store, key))) {
            change_state(context, key, state, DgiState::envelope_rejected);
        }
        return {AdjustmentResult::unknown_to_dgi,
                fmt::format("{}{:8}  Comprobante Desconocido por DGI", key.DocuTip, key.DocuNro)};
    }
    return {};
}

Adjustment adjust(Context& context, const DocumentKey& key) {
    if (is_blank(pgetcertemp(context))) {
        return {AdjustmentResult::no_certificate, "No se pudo realizar consulta a DGI"};
    }
    if (pgete2(context, key.DocuTip) < lowest_cfe_type) {
        return {};
    }
    // Locked before DGI is asked, so the state that `apply` compares is still the stored one when
    // it writes.
    const auto row = context.store.first(
        "SELECT DocuStatus, DocuStatDG FROM DOCUME {updlock} WHERE DocuTip = ? AND DocuNro = ?"_sql,
        {key.DocuTip, key.DocuNro});
    if (!row || row->integer("DocuStatus") == voided) {
        return {};
    }
    const DirectVerdict verdict = verdict_in(pconsultacfe(context, key));
    // Returns before `apply`, so silence changes no state; the daily report stops asking at this
    // result.
    if (verdict == DirectVerdict::silent) {
        return {AdjustmentResult::dgi_silent, no_answer};
    }
    context.person.status("");
    return apply(context, key, static_cast<DgiState>(row->integer("DocuStatDG")), verdict);
}

}  // namespace

std::string pconsultacfe(Context& context, const DocumentKey& key) {
    if (is_blank(pgetcertemp(context))) {
        return {};
    }
    const int dgi_type = dgi_type_of(context, key);
    if (dgi_type < lowest_cfe_type) {
        return {};
    }
    show_query(context.person, key);
    const std::string reply = xStatCFE(context, dgi_type, key.series(), key.DocuNro);
    if (reply.empty()) {
        // The two leading blanks are the code that `verdict_in` takes for silence.
        return std::string("  \r\n") + no_answer;
    }
    const std::string state = value_of(reply, "EstadoCFE");
    // Both signs are needed: a blank state with any other date falls through to an empty answer,
    // which counts as silence and not as never received.
    if (is_blank(state) && value_of(reply, "Fechahora").starts_with("0000")) {
        return "??\r\nNo Recibido";
    }
    if (state.starts_with("AE")) {
        return state + "\r\nAceptado";
    }
    // Another envelope may have brought the same CFE in accepted, so a rejection is checked
    // against all of them first.
    std::string answer = state.starts_with("BE") ? verdicts_by_envelope(context, dgi_type, key) : "";
    context.person.status(" ");
    return answer;
}

DirectVerdict verdict_in(std::string_view answer) {
    const std::string_view code = answer.substr(0, 2);
    if (code == "AE") {
        return DirectVerdict::accepted;
    }
    if (code == "BE") {
        return DirectVerdict::rejected;
    }
    if (code == "??") {
        return DirectVerdict::never_received;
    }
    return is_blank(code) ? DirectVerdict::silent : DirectVerdict::none;
}

bool refused_as_repeat(std::string_view DocuXML) {
    // No element of a signed CFE has any of these names.
    return gettoken(DocuXML, "ConsultaCFE").empty() && !getenvtoken(DocuXML, "S08", "Motivo").empty();
}

Adjustment pajudgi(Context& context, const DocumentKey& key) {
    Adjustment adjustment = adjust(context, key);
    // Reached on every result of `adjust`, so the row lock is gone before the caller asks about
    // the next document.
    context.store.commit();
    return adjustment;
}

}  // namespace demonio
