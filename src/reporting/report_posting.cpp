/*
 * Posts the waiting rep*.xml files one at a time and files each by the Estado of its answer. The
 * waiting folder is the only queue: a report leaves it by the final move, so whatever fails before
 * that is found again by the next pass. A stop request is looked at between reports, so the one in
 * hand is finished first.
 */
#include "reporting/report_posting.h"

#include <tuple>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/folders.h"
#include "signing/certificate.h"
#include "signing/dgi_call.h"

namespace demonio {
namespace {

// For an IDReceptor of 123 and a report rep1.xml this gives M_123_rep1.xml, and without an
// identifier M__rep1.xml.
std::string answer_file_name(std::string_view answer, const std::string& report_name) {
    const std::string id = trim(value_of(gettoken(answer, "Caratula"), "IDReceptor"));
    return "M_" + (id.empty() ? id : plain_file_name(id)) + '_' + report_name;
}

/// A report that cannot be filed keeps waiting, so it is never lost.
void file_report(Context& context, const InvoiceFolders& folders, const std::string& name,
                 std::string_view answer) {
    const std::string state = value_of(answer, "Estado");
    const bool accepted = state.starts_with("AR");
    if (!accepted && !state.starts_with("BR")) {
        return;
    }
    const std::string& folder = accepted ? folders.accepted : folders.rejected;
    // The answer is written before the report is moved. If the write fails, the report stays in
    // the waiting folder and the person is warned.
    const bool answer_kept =
        accepted || writefilefromstring(context.files, folder + answer_file_name(answer, name), answer);
    if (!answer_kept || !context.files.move(folders.waiting + name, folder + name)) {
        context.person.warning(with_failure(context.files, "No se pudo archivar " + name + " en " + folder));
    }
}

}  // namespace

ReportPostingResult pdaemdgi4(Context& context) {
    if (is_blank(pgetcertemp(context))) {
        return ReportPostingResult::no_certificate;
    }
    auto result = ReportPostingResult::done;
    const InvoiceFolders folders = invoice_folders(context);
    for (const FileEntry& file : xadir(context.files, folders.waiting + "rep*.xml")) {
        if (context.person.stop_requested()) {
            break;
        }
        const std::string name = to_lower(file.name);
        const std::string report = readstringfromfile(context.files, folders.waiting + name);
        if (is_blank(report)) {
            continue;
        }
        context.person.status("El Demonio está enviando Reporte Diario");
        if (const std::string answer = xcall(context, "reporte", report); !answer.empty()) {
            file_report(context, folders, name, answer);
        } else {
            // One unanswered report decides the result of the whole pass, but the reports after it
            // are still tried.
            result = ReportPostingResult::dgi_silent;
        }
    }
    context.person.status("");
    return result;
}

}  // namespace demonio
