/*
 * Works off one listing of the XML files in the waiting folder, where the name alone decides the
 * treatment. pdaemdgi2 gives each name to handle_file, which posts an envelope, mails an addenda
 * copy once its document is accepted, or mails an acknowledgement to the supplier named in it. A
 * file's presence in the folder marks its work as due, so it is moved or removed only after that
 * work.
 */
#include "daemon/outbox.h"

#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/envelope.h"
#include "daemon/envelope_posting.h"
#include "exchange/mailing.h"
#include "refdata/look_up.h"
#include "signing/certificate.h"

namespace demonio {
namespace {

enum class FileKind { envelope, addenda_copy, acknowledgement, other };

// Expects a lower-case name, as pdaemdgi2 passes it; "Sob_1.xml" would come out as `other` and be
// ignored.
FileKind kind_of(const std::string& name) {
    if (name.starts_with("sob")) {
        // "sob_1_20240305_7ad.xml" is cut to "sob_1_20240305_7ad" and is a copy; without the "ad"
        // it is an envelope.
        return name.substr(0, name.find(".xml")).ends_with("ad") ? FileKind::addenda_copy
                                                                 : FileKind::envelope;
    }
    return name.starts_with("m_") || name.starts_with("me_") ? FileKind::acknowledgement : FileKind::other;
}

void delete_old_images(Context& context, const InvoiceFolders& folders) {
    for (const FileEntry& image : xadir(context.files, folders.waiting + "*.bmp")) {
        if (image.date < context.clock.today()) {
            context.files.remove(folders.waiting + image.name);
        }
    }
}

// A copy whose document cannot be found counts as not accepted, so it stays in the folder.
bool is_accepted(Context& context, std::string_view copy) {
    const auto key = document_of(copy);
    const auto row =
        key ? look_up(context, "SELECT DocuStatDG FROM DOCUME {nolock} WHERE DocuTip = ? AND DocuNro = ?"_sql,
                      {key->DocuTip, key->DocuNro})
            : std::nullopt;
    return row && DgiState{row->integer("DocuStatDG")} == DgiState::accepted;
}

/// The copy in ENVIADS is what is attached, and afterwards the record that the mail went out.
void mail_copy(Context& context, const InvoiceFolders& folders, const std::string& name,
               std::string_view copy) {
    // Drops the "ad" that kind_of found before the extension: "sob_1_7ad.xml" becomes
    // "sob_1_7.xml".
    const std::string mail_name = std::string(name).erase(name.find(".xml") - 2, 2);
    const auto record = write_beside(context.files, folders.mailed + mail_name, copy);
    if (!record) {
        context.person.warning(
            with_failure(context.files, "No se pudo escribir " + folders.mailed + mail_name));
        return;
    }
    const MailResult result =
        pdaemdgi5(context, value_of(gettoken(copy, "Caratula"), "RutReceptor"), file_name_of(*record));
    // A file in the mailed folder stands for a mail that went out, so none may remain after any
    // other result.
    if (result != MailResult::mailed) {
        context.files.remove(*record);
    }
    // These three results close the matter. Any other one keeps the waiting copy, and the next
    // pass tries again.
    if (result == MailResult::mailed || result == MailResult::not_a_receiver ||
        result == MailResult::no_address) {
        context.files.remove(folders.waiting + name);
    }
}

void mail_acknowledgement(Context& context, const InvoiceFolders& folders, const std::string& name,
                          std::string_view acknowledgement) {
    const std::string supplier = trim(value_of(gettoken(acknowledgement, "Caratula"), "RUCEmisor"));
    // The move is attempted only after a successful mailing; an acknowledgement without a
    // supplier, or one not mailed, stays where it is.
    if (!supplier.empty() && pdaemdgi7(context, supplier, folders.waiting + name) == MailResult::mailed &&
        !move_beside(context.files, folders.waiting + name, folders.mailed + name)) {
        context.person.warning(
            with_failure(context.files, "No se pudo archivar " + name + " en " + folders.mailed));
    }
}

/// False when the file was posted and DGI did not answer.
bool handle_file(Context& context, const InvoiceFolders& folders, const std::string& name) {
    const FileKind kind = kind_of(name);
    if (kind == FileKind::other) {
        return true;
    }
    if (kind != FileKind::acknowledgement) {
        context.person.status("Procesando Sobre " + name);
    }
    const std::string text = readstringfromfile(context.files, folders.waiting + name);
    // An empty or unreadable-as-text file is left in place and does not count as silence from DGI.
    if (is_blank(text)) {
        return true;
    }
    if (kind == FileKind::envelope) {
        return post_envelope(context, folders, name, text);
    }
    if (kind == FileKind::acknowledgement) {
        mail_acknowledgement(context, folders, name, text);
    } else if (is_accepted(context, text)) {
        mail_copy(context, folders, name, text);
    }
    return true;
}

}  // namespace

OutboxResult pdaemdgi2(Context& context) {
    OutboxResult result = OutboxResult::done;
    // Without a certificate nothing is posted, yet the result is `done`, so the pass still asks
    // for verdicts.
    if (pgetcertemp(context).empty()) {
        return result;
    }
    context.person.status("El Demonio está consultando Bandeja de Salida ");
    const InvoiceFolders folders = invoice_folders(context);
    delete_old_images(context, folders);
    std::ignore =
        context.files.make_folder(month_folder(folders, context.clock.today()));  // filing reports a failure
    for (const FileEntry& file : xadir(context.files, folders.waiting + "*.xml")) {
        if (context.person.stop_requested()) {
            break;
        }
        // One silent post does not end the loop: the remaining files still get their turn, but the
        // result stays dgi_silent.
        if (!handle_file(context, folders, to_lower(file.name))) {
            result = OutboxResult::dgi_silent;
        }
    }
    context.person.status("");
    context.store.commit();
    return result;
}

}  // namespace demonio
