/*
 * Answers the envelopes that suppliers send. An envelope is parsed and judged, its
 * acknowledgements are signed and written as drafts, the envelope is moved to the accepted or
 * rejected folder, and the drafts then get their final names. `pdaemdgi6` first completes what
 * earlier runs left behind and then scans the received folder, while `packcfe` answers a single
 * file; both go through `answer_one`. Where the envelope lies is the state that runs share: as
 * long as it waits in the received folder, its drafts must not go out.
 */
#include "exchange/received_envelopes.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "exchange/drafts.h"
#include "exchange/envelope_check.h"
#include "refdata/company.h"
#include "refdata/folders.h"
#include "refdata/identity.h"
#include "signing/certificate.h"
#include "signing/xml_signature.h"

namespace demonio {
namespace {

struct Acknowledgement {
    // "M" or "ME"; it becomes the draft's `part` and the start of the published name.
    std::string file_prefix;
    std::string signed_xml;  // empty when it could not be signed
};

struct Verdict {
    bool accepted = false;
    std::vector<Acknowledgement> acknowledgements;
};

// Works on its own copy of the header and reads the clock on each call, so each acknowledgement is
// numbered separately. At 00:01:02.345 both ids become 62345.
AckCaratula numbered(AckCaratula header, Clock& clock) {
    header.idrespuesta = header.idreceptor = clock.now().millisecond_of_day;
    return header;
}

Verdict judge(Context& context, const EnvioCFE_entreEmpresas& envelope, const std::string& name,
              const std::string& own_rut) {
    // Read once, so both acknowledgements state the same time of receipt.
    const std::string receipt_time = iso_datestring(context.clock);
    const AckCaratula header{.rucreceptor = own_rut,
                             .rucemisor = envelope.caratula.rucemisor,
                             .nomarch = name,
                             .fechrecibido = receipt_time,
                             .idemisor = envelope.caratula.idemisor,
                             .tmst = receipt_time};
    const dgiACKSobredefType of_envelope =
        check_envelope(envelope, numbered(header, context.clock), context.settings.exchange.query_token);
    // A rejected envelope gets the "M" answer alone; its CFEs are not judged one by one. A
    // signature that fails is not noticed here: its empty text makes `write_drafts` fail.
    Verdict verdict{of_envelope.detalle.estado == "AS"};
    verdict.acknowledgements.push_back({"M", xCryptoSign(context, 1, of_envelope.toxml(), "ACKSobre", 1)});
    if (verdict.accepted) {
        const dgiACKCFEdefType of_cfes = check_cfes(envelope, numbered(header, context.clock));
        verdict.acknowledgements.push_back({"ME", xCryptoSign(context, 1, of_cfes.toxml(), "ACKCFE", 1)});
    }
    return verdict;
}

/// A draft's name has no acknowledgement number, so a new attempt replaces what an earlier one left.
bool write_drafts(Files& files, const Verdict& verdict, Draft draft, std::vector<Draft>& written) {
    for (const auto& [file_prefix, signed_xml] : verdict.acknowledgements) {
        draft.part = file_prefix;
        // The first failure ends the loop. `written` then holds just the drafts completed before
        // it, which the caller needs for clearing up.
        if (signed_xml.empty() || !writefilefromstring(files, draft.path(), signed_xml)) {
            return false;
        }
        written.push_back(draft);
    }
    return true;
}

bool envelope_still_waits(Files& files, const InvoiceFolders& folders, const Draft& draft) {
    const std::string path = folders.received + draft.name;
    if (!files.exists(path)) {
        return false;
    }
    const auto bytes = files.read(path);
    // An envelope that exists but cannot be read counts as waiting, which holds its drafts back.
    // Different contents mean that a newer envelope has taken the name, so the draft belongs to
    // one that was already filed.
    return !bytes || fingerprint(*bytes) == draft.origin;
}

/// Hands an acknowledgement to the outbox. When that fails, the next scan does it.
bool publish(Files& files, const Draft& draft) {
    // The number is taken from the signed text, as the draft's name lacks it. Part `ME`, number
    // 62345 and name `sob_1.xml` give `ME_62345_sob_1.xml`.
    const auto xml = files.read(draft.path());
    return xml && move_beside(files, draft.path(),
                              fmt::format("{}{}_{}_{}", draft.folder, draft.part,
                                          value_of(*xml, "IDRespuesta"), draft.name));
}

/// A result, with the files' reason when a file could not be written or moved.
struct Answered {
    AnswerResult result;
    std::string failure;
};

/// Filing the envelope is the one step that makes the answer final: acknowledgements are written before it
/// and published after it, so the supplier gets all of one answer and nothing of an abandoned one.
Answered answer(Context& context, const InvoiceFolders& folders, std::string_view path,
                const std::string& bytes) {
    Files& files = context.files;
    const std::string name = file_name_of(path);
    EnvioCFE_entreEmpresas envelope;
    // Files the envelope as rejected without writing an acknowledgement. If the move fails, that
    // replaces the given result, and the envelope stays where it was.
    const auto unanswered = [&](AnswerResult result) -> Answered {
        if (!move_beside(files, path, folders.rejected + name)) {
            return {AnswerResult::not_moved, files.failure()};
        }
        return {result};
    };
    // An answer that a supplier's program would refuse is no answer.
    if (!envelope.fromstring(bytes) || !can_be_acknowledged(envelope)) {
        return unanswered(AnswerResult::not_an_envelope);
    }
    // A copy mailed to a client that came back, in a postmaster's bounce.
    const std::string own_rut = trim(pgetruc(context));
    if (envelope.caratula.rucemisor == own_rut) {
        return unanswered(AnswerResult::own_envelope);
    }
    const Verdict verdict = judge(context, envelope, name, own_rut);
    std::vector<Draft> drafts;
    // The order of the two operands matters: the envelope is moved only after every draft has been
    // written, so a failed signature or write leaves it in place for another attempt.
    const bool filed =
        write_drafts(files, verdict, {.folder = folders.waiting, .origin = fingerprint(bytes), .name = name},
                     drafts) &&
        move_beside(files, path, (verdict.accepted ? folders.accepted : folders.rejected) + name);
    // Read before the drafts are cleared away, which is another operation.
    const std::string failure = filed ? "" : files.failure();
    for (const Draft& draft : drafts) {
        if (filed) {
            // The result can be ignored: a draft that stays behind is found by the next
            // `pdaemdgi6`, which publishes it because its envelope is gone.
            publish(files, draft);
        } else if (files.read(path) == bytes) {
            // Drafts are dropped only when the envelope is seen to be still in place with the same
            // bytes. Otherwise the move may have happened although it was reported as failed, and
            // the drafts could be the only copy of a final answer.
            files.remove(draft.path());
        }
    }
    if (!filed) {
        return {AnswerResult::not_written, failure};
    }
    return {AnswerResult::answered};
}

/// Each result that the operator must hear of, with the name of the envelope.
void warn_of(Context& context, const Answered& answered, const std::string& name) {
    switch (answered.result) {
        // These results pass without a warning. After the last three the envelope has not been
        // touched.
        case AnswerResult::answered:
        case AnswerResult::file_missing:
        case AnswerResult::no_certificate:
        case AnswerResult::no_branch: return;
        case AnswerResult::not_written:
            context.person.warning(
                with_reason("No se pudo escribir la respuesta a " + name, answered.failure));
            return;
        case AnswerResult::not_moved:
            context.person.warning(
                with_reason("No se pudo mover a RECHAZDS el Sobre Recibido " + name, answered.failure));
            return;
        case AnswerResult::not_an_envelope:
            context.person.warning("Sobre Recibido ilegible o inválido, movido a RECHAZDS sin respuesta: " +
                                   name);
            return;
        case AnswerResult::own_envelope:
            context.person.warning("Volvió la copia del sobre " + name +
                                   " que se envió al cliente: avísele. Quedó en RECHAZDS sin respuesta");
            return;
    }
}

// The name is compared in lower case, so the caller must convert it first. The cheap tests on the
// name come before the one that reads the file.
bool is_received_envelope(Files& files, const std::string& folder, const std::string& name) {
    return name.starts_with("sob") && !contains(name, " ") &&
           contains(readstringfromfile(files, folder + name), dgi_cfe_namespace);
}

}  // namespace

namespace {

Answered answer_one(Context& context, std::string_view path) {
    const auto bytes = context.files.read(path);
    if (!bytes) {
        return {AnswerResult::file_missing};
    }
    // Without a certificate or a branch the envelope stays where it is, and a later call can still
    // answer it.
    if (is_blank(pgetcertemp(context))) {
        return {AnswerResult::no_certificate};
    }
    if (pgetsucu(context) == 0) {
        return {AnswerResult::no_branch};
    }
    return answer(context, invoice_folders(context), path, *bytes);
}

}  // namespace

// Gives the bare result: the reason for a failure is dropped and the operator is not warned,
// unlike in the scan.
AnswerResult packcfe(Context& context, std::string_view path) {
    return answer_one(context, path).result;
}

void pdaemdgi6(Context& context) {
    // Without a certificate the whole pass is skipped, including the drafts that only need
    // publishing.
    if (is_blank(pgetcertemp(context))) {
        return;
    }
    const InvoiceFolders folders = invoice_folders(context);
    for (const Draft& draft : drafts_in(context.files, folders.waiting)) {
        // Drafts of an envelope that still waits are left alone; answering the same contents again
        // overwrites them.
        if (!envelope_still_waits(context.files, folders, draft)) {
            publish(context.files, draft);
        }
    }
    for (const FileEntry& file : xadir(context.files, folders.received + "*.xml")) {
        // Looked at between envelopes, so a stop request does not interrupt an answer halfway.
        if (context.person.stop_requested()) {
            break;
        }
        // In lower case `SOB_1.XML` passes the prefix test as well. This form is also the name
        // used in the acknowledgements and for the filed envelope.
        const std::string name = to_lower(trim(file.name));
        if (is_received_envelope(context.files, folders.received, name)) {
            context.person.status("Analizando Sobre Recibido " + name);
            warn_of(context, answer_one(context, folders.received + name), name);
        }
    }
    context.person.status("");
}

}  // namespace demonio
