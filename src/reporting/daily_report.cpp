#include "reporting/daily_report.h"

#include <tuple>

#include <fmt/core.h>

#include "base/text.h"
#include "refdata/company.h"
#include "refdata/folders.h"
#include "refdata/web_check.h"
#include "reporting/day_summary.h"
#include "reporting/direct_query.h"
#include "reporting/signed_documents.h"
#include "signing/certificate.h"
#include "signing/xml_signature.h"

namespace demonio {
namespace {

std::string file_name(std::string_view ruc, Date date, int sequence) {
    return fmt::format("Rep_{}_{}_{}.xml", ruc, compact_date(date), sequence);
}

/// Where the date's earlier reports lie tells what became of them.
DailyReport choose_sequence(Files& files, const InvoiceFolders& folders, std::string_view ruc, Date date) {
    for (int sequence = 1;; ++sequence) {
        const std::string name = file_name(ruc, date, sequence);
        if (files.exists(folders.waiting + name)) {
            return {.result = ReportResult::still_waiting, .sequence = sequence};
        }
        if (!files.exists(folders.rejected + name)) {
            const bool accepted = files.exists(folders.accepted + name);
            return {.result = accepted ? ReportResult::already_accepted : ReportResult::written,
                    .sequence = sequence};
        }
    }
}

/// Once DGI is silent the remaining documents keep their states. False when the program is being stopped.
bool refresh_states(Context& context, Date date) {
    if (!xHayWS(context)) {
        return true;
    }
    for (const DocumentKey& key : signed_keys(context.store, date)) {
        if (context.person.stop_requested() || pajudgi(context, key).result == AdjustmentResult::dgi_silent) {
            break;
        }
    }
    return !context.person.stop_requested();
}

/// Empty when the report could not be completed or signed.
std::string signed_report(Context& context, const std::string& ruc, Date date, int sequence) {
    const std::string begun_at = iso_datestring(context.clock);
    if (!refresh_states(context, date)) {
        return {};
    }
    ReporteDefType report = summarise_day(context, date);
    report.caratula.secenvio = sequence;
    report.caratula.fecharesumen = pdgidate(date);
    report.caratula.rucemisor = ruc;
    report.caratula.tmstfirmaenv = begun_at;
    return xCryptoSign(context, 1, report.toxml(), "Reporte", 1);
}

}  // namespace

DailyReport prepdiar(Context& context, Date date, int sequence) {
    if (date < e_invoicing_start(context)) {
        return {.result = ReportResult::before_start, .sequence = sequence};
    }
    if (is_blank(pgetcertemp(context))) {
        return {.result = ReportResult::no_certificate, .sequence = sequence};
    }
    const InvoiceFolders folders = invoice_folders(context);
    if (!context.files.folder_exists(folders.waiting)) {
        return {.result = ReportResult::no_folder, .sequence = sequence};
    }
    // Without them the report is still written; it waits until it can be filed.
    std::ignore = context.files.make_folder(folders.accepted);
    std::ignore = context.files.make_folder(folders.rejected);

    const std::string ruc = trim(pgetruc(context));
    if (sequence <= 0) {
        DailyReport choice = choose_sequence(context.files, folders, ruc, date);
        if (choice.result != ReportResult::written) {
            return choice;
        }
        sequence = choice.sequence;
    }
    const std::string path = folders.waiting + file_name(ruc, date, sequence);
    // An empty file would never be posted, and would keep the date from getting another report.
    const std::string text = signed_report(context, ruc, date, sequence);
    if (text.empty() || !writefilefromstring(context.files, path, text)) {
        const std::string warning = "No se pudo escribir " + path;
        context.person.warning(text.empty() ? warning : with_failure(context.files, warning));
        return {.result = ReportResult::not_written, .sequence = sequence};
    }
    return {.path = path, .sequence = sequence};
}

}  // namespace demonio
