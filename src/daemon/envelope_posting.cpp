/*
 * Sends an envelope to DGI and carries the answer over to the rows of its CFEs and to the archive
 * folders. post_envelope turns an answer of state AS or BS into a Verdict, and record applies that
 * to the row that document_of derives from each CFE's own text. The rows are committed before a
 * file moves, so an interruption in between leaves the envelope in the waiting folder, to be
 * posted again.
 */
#include "daemon/envelope_posting.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/envelope.h"
#include "signing/dgi_call.h"

namespace demonio {
namespace {

/// What DGI's answer to an envelope means for its rows and its files.
struct Verdict {
    // Covers the first so many CFEs in the envelope's order; the rows of later ones stay as they
    // are.
    std::int64_t cfe_count = 0;
    DgiState state = DgiState::pending;
    std::string note;  // for DocuXML
    std::string folder;
};

std::string answer_id(std::string_view answer) {
    return trim(value_of(gettoken(answer, "Caratula"), "IDRespuesta"));
}

// Settles only the receipt: the state keeps its default, pending, and the note holds a state query
// made from the answer's ID and token.
Verdict acceptance(std::string_view answer, std::string folder) {
    const std::string detail = gettoken(answer, "Detalle");
    return {.cfe_count = leading_integer(value_of(gettoken(answer, "Caratula"), "CantidadCFE")),
            .note = gettoken(detail, "Fechahora") + crlf +
                    state_query(answer_id(answer), value_of(detail, "Token")),
            .folder = std::move(folder)};
}

Verdict rejection(std::string_view answer, std::string_view envelope, std::string folder) {
    const std::string detail = gettoken(answer, "Detalle");
    // The count is read from the envelope that was sent, not from the answer.
    Verdict verdict{.cfe_count = leading_integer(value_of(gettoken(envelope, "Caratula"), "CantCFE")),
                    .state = DgiState::envelope_rejected,
                    .note = gettoken(detail, "MotivosRechazo"),
                    .folder = std::move(folder)};
    for (const std::string& motives : all_tokens(detail, "MotivosRechazo")) {
        // "Already received": the first answer was lost, and the CFEs may well stand. The direct query
        // decides.
        if (trim(value_of(motives, "Motivo")) == "S08") {
            // Only state and note change here; the envelope still goes to the folder for rejected
            // ones.
            verdict.state = DgiState::pending;
            verdict.note = motives;
        }
    }
    return verdict;
}

void record(Context& context, std::string_view cfe, const Verdict& verdict) {
    const auto key = document_of(cfe);
    if (!key) {
        return;
    }
    // The condition on DocuStatDG keeps a repeated answer from overwriting a row that has moved
    // past pending.
    const auto row = context.store.first(R"(
        SELECT DocuFchEmi, DocuXML FROM DOCUME {updlock}
        WHERE DocuTip = ? AND DocuNro = ? AND DocuStatus >= 0 AND DocuStatDG = 1)"_sql,
                                         {key->DocuTip, key->DocuNro});
    // The issue date has to agree too, so a row that holds another document under the same type
    // and number is left alone.
    if (!row || row->date("DocuFchEmi") != pgetisodate(value_of(cfe, "FchEmis"))) {
        return;
    }
    // An envelope that cannot be filed gets the same answer on every pass, which is worth keeping once.
    const std::string& stored = row->text("DocuXML");
    // A stored text "A" and a note "N" give "A", a line break, "N" and a line break. The same note
    // a second time changes nothing.
    const std::string text =
        contains(stored, verdict.note) ? stored : trim(stored) + crlf + verdict.note + crlf;
    context.store.write("UPDATE DOCUME SET DocuStatDG = ?, DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?"_sql,
                        {verdict.state, text, key->DocuTip, key->DocuNro});
}

}  // namespace

bool post_envelope(Context& context, const InvoiceFolders& folders, const std::string& name,
                   std::string_view envelope) {
    const std::string answer = xcall(context, "sobre", envelope);
    const std::string state = value_of(answer, "Estado");
    // Any other state touches neither rows nor files, and the envelope stays. Only an empty answer
    // counts as silence.
    if (!state.starts_with("AS") && !state.starts_with("BS")) {
        return !answer.empty();
    }
    const Verdict verdict = state.starts_with("AS")
                                ? acceptance(answer, month_folder(folders, context.clock.today()))
                                : rejection(answer, envelope, folders.rejected);
    std::int64_t position = 0;
    for (const std::string& cfe : all_tokens(envelope, "CFE")) {
        if (++position <= verdict.cfe_count) {
            record(context, cfe, verdict);
        }
    }
    context.store.commit();

    const std::string answer_name =
        fmt::format("{}_{}", plain_file_name("M_" + file_name_of(answer_id(answer))), name);
    // The chain stops at its first failure, so the envelope leaves the waiting folder last, once
    // its answer is stored at the destination.
    if (!context.files.make_folder(verdict.folder) ||
        !write_beside(context.files, verdict.folder + answer_name, answer) ||
        !move_beside(context.files, folders.waiting + name, verdict.folder + name)) {
        context.person.warning(
            with_failure(context.files, fmt::format("No se pudo archivar {} en {}", name, verdict.folder)));
    }
    return true;
}

std::optional<DocumentKey> document_of(std::string_view cfe) {
    const std::string header = gettoken(cfe, "Encabezado");
    const std::string reference = value_of(header, "InfoAdicionalDoc");
    DocumentKey key = DocumentKey::from_InfoAdicionalDoc(reference);
    // A reference that names number 25 inside a CFE whose Nro is 26 gives nothing, so no foreign
    // row is updated.
    if (is_blank(reference) || key.DocuNro != leading_integer(value_of(header, "Nro"))) {
        return std::nullopt;
    }
    return key;
}

}  // namespace demonio
