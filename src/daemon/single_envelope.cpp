/*
 * Turns one document into a signed envelope file in the waiting folder and records that on its
 * row. penviacfe finds type and sender and leaves the rest to SingleEnvelope::prepare, which
 * signs, commits, locks the row again and delivers; a row signed earlier goes straight to
 * delivery. The signature is committed before a file is written, and DocuSobre is filled in after
 * it, so an interruption leaves a signed row with a blank DocuSobre. unfinished_envelopes finds
 * such rows, and a further call completes them from the stored CFE.
 */
#include "daemon/single_envelope.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/cfe_builder.h"
#include "daemon/envelope.h"
#include "refdata/audit.h"
#include "refdata/cfe_type.h"
#include "refdata/document_types.h"
#include "refdata/look_up.h"
#include "signing/addenda_copy.h"
#include "signing/xml_signature.h"

namespace demonio {
namespace {

// The comparison in receiver_is_firm is strict: 10,000,000 is still a person, 10,000,001 a firm.
constexpr std::int64_t largest_personal_id = 10'000'000;

// Handles one document in one call of prepare, which sets to_firm_ before sign and deliver read
// it.
class SingleEnvelope {
public:
    SingleEnvelope(Context& context, const DocumentKey& key, int dgi_type, EnvelopeSender sender)
        : context_(context),
          key_(key),
          sender_(std::move(sender)),
          dgi_type_(dgi_type),
          folder_(invoice_folders(context).waiting) {}

    EnvelopeResult prepare() {
        const auto row = locked_row();
        if (!row) {
            return EnvelopeResult::nothing_prepared;
        }
        to_firm_ = receiver_is_firm(*row);
        // Only an unsigned row without stored text gets a new CFE. An unsigned row that does hold
        // text fails awaits_delivery too and is left alone.
        if (DgiState{row->integer("DocuStatDG")} != DgiState::not_signed || !is_blank(row->text("DocuXML"))) {
            return awaits_delivery(*row) ? deliver(*row, around_stored_cfe(*row))
                                         : EnvelopeResult::nothing_prepared;
        }
        if (const EnvelopeResult result = sign(*row); result != EnvelopeResult::done) {
            return result;
        }
        // Makes the signature permanent before deliver can put the text where the outbox posts it.
        // Without this, a rollback could leave a posted CFE whose row still counts as unsigned.
        context_.store.commit();
        // The commit let go of the row, so another daemon may have delivered it by now.
        const auto signed_row = locked_row();
        // Delivers the text as read back from the row, so the file holds what was committed.
        return signed_row && awaits_delivery(*signed_row) ? deliver(*signed_row, signed_row->text("DocuXML"))
                                                          : EnvelopeResult::nothing_prepared;
    }

private:
    static bool awaits_delivery(const Row& row) {
        return DgiState{row.integer("DocuStatDG")} == DgiState::pending && is_blank(row.text("DocuSobre"));
    }

    std::optional<Row> locked_row() {
        return context_.store.first(R"(
            SELECT Nro_deudor, DocuStatDG, DocuSobre, DocuFirmaT, DocuFirmaF, DocuComent, DocuAdenda, DocuXML
            FROM DOCUME {updlock} WHERE DocuTip = ? AND DocuNro = ?)"_sql,
                                    {key_.DocuTip, key_.DocuNro});
    }

    bool receiver_is_firm(const Row& row) {
        const auto debtor =
            look_up(context_, "SELECT Ruc_deudor FROM DEUDOR {nolock} WHERE Nro_deudor = ?"_sql,
                    {row.big_integer("Nro_deudor")});
        // A missing debtor counts as no firm, so no addenda copy is made.
        return debtor && leading_integer(debtor->text("Ruc_deudor")) > largest_personal_id;
    }

    EnvelopeResult sign(const Row& row) {
        BuiltCfe built = pcargacfe(context_, key_);
        // Nothing has been written at this point, so the row stays unsigned and a later scan can
        // offer it again.
        if (built.error != CfeError::none) {
            return EnvelopeResult::refused;
        }
        const std::int64_t Idemisor = Idemisor_as(dgi_type_);
        const std::string path = envelope_path(pgetisodate(built.timestamp), Idemisor);
        // The document has no signature yet, so a file under this name belongs to another one.
        // Checking before signing matters: afterwards the row would be committed to a CFE that
        // cannot be delivered.
        if (context_.files.exists(path) || (to_firm_ && context_.files.exists(addenda_copy_path(path)))) {
            report_name_taken(path);
            return EnvelopeResult::nothing_prepared;
        }
        const std::string stored_time = trim(row.text("DocuFirmaT"));
        dgi_EnvioCFE envelope;
        envelope.caratula = {.rutreceptor = sender_.dgi_rut,
                             .rucemisor = sender_.ruc,
                             .idemisor = Idemisor,
                             .cantcfe = 1,
                             .fecha = stored_time.empty() ? iso_datestring(context_.clock) : stored_time,
                             .x509certificate = sender_.certificate};
        envelope.cfes.push_back(std::move(built.cfe));
        const std::string text = sign_cfes(context_, envelope.toxml());
        // An empty digest means that signing failed; returning before store_signature leaves the
        // row unsigned.
        if (xGetDigest(text).empty()) {
            return EnvelopeResult::nothing_prepared;
        }
        // Stores the whole signed envelope, not the bare CFE, along with the timestamp from which
        // deliver later derives the same path that was checked above.
        store_signature(context_, key_, text, built.timestamp, Idemisor);
        return EnvelopeResult::done;
    }

    /// Signing the stored CFE needs no commit of its own: the same text always gets the same signature.
    std::string around_stored_cfe(const Row& row) {
        // The stored text may be an envelope or a bare CFE, signed or not; only its CFE is kept,
        // and it is signed here if it has no digest.
        std::string cfe = gettoken(row.text("DocuXML"), "CFE");
        if (xGetDigest(cfe).empty()) {
            cfe = sign_cfes(context_, cfe);
        }
        return sender_.wrap(std::to_string(Idemisor_of(cfe)), trim(row.text("DocuFirmaT")), 1, cfe);
    }

    // Places the files and then records them on the row, without committing; penviacfe does that.
    // On a failure DocuSobre stays blank, so the document can be delivered by a later call.
    EnvelopeResult deliver(const Row& row, std::string text) {
        const std::string digest = xGetDigest(text);
        if (digest.empty()) {
            return EnvelopeResult::nothing_prepared;
        }
        const Date signed_on = row.date("DocuFirmaF");
        const std::int64_t Idemisor = Idemisor_of(text);
        const std::string path = envelope_path(signed_on, Idemisor);
        // The copy goes first: once the envelope is there it is posted, and its row is soon past mending.
        if (to_firm_ && !place(addenda_copy_path(path),
                               addenda_copy_text(text, row.text("DocuComent"), row.text("DocuAdenda")))) {
            return EnvelopeResult::file_not_written;
        }
        // `text` is moved away here, so its digest and Idemisor have to be taken beforehand.
        const auto placed = place(path, std::move(text));
        if (!placed) {
            return EnvelopeResult::file_not_written;
        }
        // Stores what the file really holds, which may be the text of an earlier attempt instead
        // of the one just made.
        context_.store.write(
            "UPDATE DOCUME SET DocuXML = ?, DocuDigest = ?, DocuIdResp = ?, DocuSobre = ? WHERE DocuTip = ? AND DocuNro = ?"_sql,
            {*placed, digest, Idemisor, reference(signed_on, Idemisor), key_.DocuTip, key_.DocuNro});
        paudit(context_, user_at_workstation,
               fmt::format("ENVIA A DGI {}{:7} {}", fit(key_.DocuTip, 7), key_.DocuNro, digest));
        return EnvelopeResult::done;
    }

    /// Makes `path` hold this CFE, and gives the file's text. A file that an interrupted attempt left is
    /// kept.
    std::optional<std::string> place(const std::string& path, std::string text) {
        if (!context_.files.exists(path)) {
            if (writefilefromstring(context_.files, path, text)) {
                return text;
            }
            context_.person.warning(with_failure(
                context_.files, fmt::format("Comprobante {}: no se pudo escribir {}", key_.label(), path)));
            return std::nullopt;
        }
        std::string held = readstringfromfile(context_.files, path);
        // Digests are compared instead of whole texts, since a second wrapping of the same CFE may
        // differ around it.
        if (xGetDigest(held) == xGetDigest(text)) {
            return held;
        }
        report_name_taken(path);
        return std::nullopt;
    }

    /// The same type and number in another series give the same name.
    void report_name_taken(const std::string& path) {
        context_.person.warning(fmt::format("Comprobante {} en espera: otro comprobante ocupa el nombre {}",
                                            key_.label(), file_name_of(path)));
    }

    // Type 101 and number 25 give 101 * numbers_per_type + 25. Two types cannot share a value as
    // long as document numbers stay below numbers_per_type.
    [[nodiscard]] std::int64_t Idemisor_as(int dgi_type) const {
        return dgi_type * numbers_per_type + key_.DocuNro;
    }
    /// A CFE signed before goes by the type that it was signed as, whatever VDTIPO gives today.
    [[nodiscard]] std::int64_t Idemisor_of(std::string_view signed_text) const {
        return Idemisor_as(signed_type(signed_text).value_or(dgi_type_));
    }

    [[nodiscard]] static std::string reference(Date signed_on, std::int64_t Idemisor) {
        return envelope_reference(signed_on, std::to_string(Idemisor));
    }
    [[nodiscard]] std::string envelope_path(Date signed_on, std::int64_t Idemisor) const {
        return folder_ + sender_.file_name(reference(signed_on, Idemisor));
    }

    Context& context_;
    // Only a reference: the caller's key must outlive this object, which it does in penviacfe,
    // where the object is a temporary.
    const DocumentKey& key_;
    EnvelopeSender sender_;
    int dgi_type_;  // VDTIPO's, which a new CFE is signed as
    std::string folder_;
    // Whether an addenda copy goes with the envelope; set from the debtor's Ruc_deudor.
    bool to_firm_ = false;
};

}  // namespace

EnvelopeResult penviacfe(Context& context, const DocumentKey& key) {
    EnvelopeResult result = EnvelopeResult::nothing_prepared;
    // Type 0 ends the call without a message; only a missing certificate is reported.
    if (const int dgi_type = pgete2(context, key.DocuTip); dgi_type != 0) {
        if (auto sender = EnvelopeSender::load(context)) {
            result = SingleEnvelope(context, key, dgi_type, std::move(*sender)).prepare();
        } else {
            context.person.notice("No se encontró Certificado Digital");
        }
    }
    // Reached after every result, so it both saves what deliver wrote and releases the row that
    // locked_row held.
    context.store.commit();
    return result;
}

std::vector<DocumentKey> unfinished_envelopes(Context& context) {
    // A CFE that was signed for a batch has its plain number in DocuIdResp, not an Idemisor.
    const auto rows = context.store.rows(R"(
        SELECT DocuTip, DocuNro FROM DOCUME {nolock}
        WHERE DocuStatDG = 1 AND DocuSobre = '' AND DocuStatus >= 0 AND DocuIdResp > ?
        ORDER BY DocuFchEmi, DocuTip, DocuNro)"_sql,
                                         {numbers_per_type});
    // The keys are copied out before any work starts, so the caller can sign and commit one
    // document after another.
    std::vector<DocumentKey> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) {
        keys.push_back({row.text("DocuTip"), row.big_integer("DocuNro")});
    }
    return keys;
}

}  // namespace demonio
