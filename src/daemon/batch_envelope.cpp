#include "daemon/batch_envelope.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/cfe_builder.h"
#include "daemon/envelope.h"
#include "refdata/cfe_type.h"
#include "refdata/document_types.h"
#include "refdata/esc_check.h"
#include "signing/xml_signature.h"

namespace demonio {
namespace {

constexpr std::size_t largest_batch = 250;

struct Batch {
    std::vector<DocumentKey> keys;
    std::string cfes;
};

std::optional<Row> locked_row(Context& context, const DocumentKey& key) {
    return context.store.first(R"(SELECT DocuStatDG, DocuSobre, DocuIdResp, DocuFirmaT, DocuFirmaF, DocuXML
                                  FROM DOCUME {updlock} WHERE DocuTip = ? AND DocuNro = ?)"_sql,
                               {key.DocuTip, key.DocuNro});
}

BatchCfe sign_for_batch(Context& context, const DocumentKey& key) {
    const BuiltCfe built = pcargacfe(context, key);
    if (built.error != CfeError::none) {
        return {BatchCfeResult::refused};
    }
    std::string text = sign_cfes(context, built.cfe.tostring());
    if (xGetDigest(text).empty()) {
        return {};
    }
    store_signature(context, key, text, built.timestamp, key.DocuNro);
    return {BatchCfeResult::done, std::move(text), built.timestamp};
}

/// An invoice or a note, which a batch of one class or the other may carry.
bool may_be_packed(const DocumentKey& key) {
    const std::string kind = left(key.DocuTip, 2);
    return key.electronic() && (kind == "FC" || kind == "NC" || kind == "DC");
}

/// The class word of the batches that carry a CFE of this type; a type that VDTIPO doesn't know counts as 0.
std::string_view class_word_of(int dgi_type) {
    return dgi_type < 110 ? "eTck" : "eFac";
}

/// Empty when the document is not to be packed.
std::string cfe_to_pack(Context& context, const DocumentKey& key, Date issue_date,
                        std::string_view class_word) {
    const auto row = locked_row(context, key);
    if (!row) {
        return {};
    }
    const DgiState state{row->integer("DocuStatDG")};
    if (state == DgiState::not_signed && row->big_integer("DocuIdResp") == 0) {
        const bool of_class = class_word_of(pgete2(context, key.DocuTip)) == class_word;
        return of_class ? pcargacfe3(context, key).signed_text : "";
    }
    const bool undecided = state == DgiState::not_signed || state == DgiState::pending;
    // Signed by a batch that was never written: whichever day that was, nothing else may ever deliver it.
    const bool left_over = is_blank(row->text("DocuSobre")) && row->big_integer("DocuIdResp") == key.DocuNro;
    const std::string cfe = gettoken(row->text("DocuXML"), "CFE");
    // A CFE signed before goes in the class of the type that it was signed as, whatever VDTIPO gives today.
    const bool of_class = class_word_of(dgi_type_of(context, key.DocuTip, cfe)) == class_word;
    const bool packs = of_class && undecided && (row->date("DocuFirmaF") == issue_date || left_over);
    return packs ? cfe : "";
}

Batch collect(Context& context, Date issue_date, std::string_view class_word) {
    const auto rows = context.store.rows(R"(SELECT DocuTip, DocuNro FROM DOCUME {nolock}
                                            WHERE DocuFchEmi = ? AND DocuStatus >= 0 ORDER BY DocuTip, DocuNro)"_sql,
                                         {issue_date});
    Batch batch;
    EscCheck esc(context.person);
    for (const Row& row : rows) {
        const DocumentKey key{row.text("DocuTip"), row.big_integer("DocuNro")};
        const std::string cfe = may_be_packed(key) ? cfe_to_pack(context, key, issue_date, class_word) : "";
        if (!cfe.empty()) {
            batch.keys.push_back(key);
            batch.cfes.append(cfe).append("\n");
        }
        if (batch.keys.size() == largest_batch || esc.after_row() || context.person.stop_requested()) {
            break;
        }
    }
    return batch;
}

/// The starting time as HHMM, or the next number that no envelope of that day has, waiting or filed.
std::string free_idemisor(Files& files, const InvoiceFolders& folders, const EnvelopeSender& sender,
                          DateTime started) {
    const int minutes = started.millisecond_of_day / 60'000;
    for (int number = minutes / 60 * 100 + minutes % 60;; ++number) {
        std::string Idemisor = fmt::format("{:04}", number);
        const std::string name = sender.file_name(envelope_reference(started.date, Idemisor));
        if (!files.exists(folders.waiting + name) &&
            !files.exists(month_folder(folders, started.date) + name) &&
            !files.exists(folders.rejected + name)) {
            return Idemisor;
        }
    }
}

void write_envelope(Context& context, const EnvelopeSender& sender, const Batch& batch, DateTime started) {
    context.person.status("Preparando Sobre . . .");
    const InvoiceFolders folders = invoice_folders(context);
    const std::string Idemisor = free_idemisor(context.files, folders, sender, started);
    const std::string reference = envelope_reference(started.date, Idemisor);
    const std::string path = folders.waiting + sender.file_name(reference);
    if (!writefilefromstring(
            context.files, path,
            sender.wrap(Idemisor, iso_datestring(context.clock), batch.keys.size(), batch.cfes))) {
        context.person.warning(with_failure(context.files, "No se pudo escribir " + path));
        return;
    }
    for (const DocumentKey& key : batch.keys) {
        // Its lock has not held all along, and a verdict that came meanwhile must stand.
        context.store.write(R"(UPDATE DOCUME SET DocuStatDG = 1, DocuSobre = ?
                               WHERE DocuTip = ? AND DocuNro = ? AND DocuStatDG IN (0, 1))"_sql,
                            {reference, key.DocuTip, key.DocuNro});
    }
}

}  // namespace

BatchCfe pcargacfe3(Context& context, const DocumentKey& key) {
    context.person.status(fmt::format("Procesando CFE {}{:8}", fit(key.DocuTip, 7), key.DocuNro));
    BatchCfe cfe;
    if (const auto row = locked_row(context, key)) {
        if (DgiState{row->integer("DocuStatDG")} == DgiState::not_signed) {
            cfe = sign_for_batch(context, key);
        } else if (is_blank(row->text("DocuSobre"))) {
            cfe = {BatchCfeResult::done, row->text("DocuXML"), row->text("DocuFirmaT")};
        }
    }
    context.store.commit();
    return cfe;
}

void psobredgi(Context& context, Date issue_date, std::string_view class_word) {
    if (const auto sender = EnvelopeSender::load(context)) {
        const DateTime started = context.clock.now();
        if (const Batch batch = collect(context, issue_date, class_word); !batch.keys.empty()) {
            write_envelope(context, *sender, batch, started);
        }
        context.person.status("");
    }
    context.store.commit();
}

}  // namespace demonio
