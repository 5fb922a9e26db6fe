/*
 * Builds what envelopes have in common: sender data, names, the XML wrapper and the row update
 * after signing. EnvelopeSender::load gathers the sender once, and file_name and wrap then work
 * from its fields. The text of envelope_reference goes into the file name as well as into
 * DocuSobre, which ties a row to its file.
 */
#include "daemon/envelope.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/company.h"
#include "signing/certificate.h"
#include "signing/dgi_call.h"
#include "signing/xml_signature.h"

namespace demonio {

std::optional<EnvelopeSender> EnvelopeSender::load(Context& context) {
    std::string certificate = trim(pgetcertemp(context));
    if (certificate.empty()) {
        return std::nullopt;
    }
    return EnvelopeSender{std::move(certificate), trim(pgetruc(context)),
                          context.files.exists(test_flag_file) ? "219999830019" : "214844360018"};
}

std::string EnvelopeSender::file_name(std::string_view reference) const {
    return plain_file_name(fmt::format("Sob_{}_{}.xml", ruc, reference));
}

std::string EnvelopeSender::wrap(std::string_view Idemisor, std::string_view Fecha, std::size_t CantCFE,
                                 std::string_view cfes) const {
    // CantCFE is not compared with `cfes`, so the caller must pass the number of CFEs that the
    // text really holds.
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8" ?>
<EnvioCFE version="1.0" xmlns="{}">
<Caratula version="1.0">
<RutReceptor>{}</RutReceptor>
<RUCEmisor>{}</RUCEmisor>
<Idemisor>{}</Idemisor>
<CantCFE>{}</CantCFE>
<Fecha>{}</Fecha>
<X509Certificate>{}</X509Certificate>
</Caratula>
{}</EnvioCFE>)",
                       dgi_cfe_namespace, dgi_rut, ruc, Idemisor, CantCFE, Fecha, certificate, cfes);
}

std::string envelope_reference(Date date, std::string_view Idemisor) {
    return fmt::format("{}_{}", compact_date(date), Idemisor);
}

std::string month_folder(const InvoiceFolders& folders, Date date) {
    // A date in March 2024 gives "2024-03\" below the accepted folder.
    return fmt::format("{}{:04}-{:02}\\", folders.accepted, date.year(), date.month());
}

std::string sign_cfes(Context& context, std::string_view text) {
    return xCryptoSign(context, 1, text, "CFE", 0);
}

void store_signature(Context& context, const DocumentKey& key, const std::string& signed_text,
                     const std::string& timestamp, std::int64_t DocuIdResp) {
    // State 1 with a blank DocuSobre means signed but not yet enveloped, which is how
    // lacks_envelope and unfinished_envelopes recognise the row later.
    context.store.write(R"(UPDATE DOCUME
                           SET DocuStatDG = 1, DocuSobre = '', DocuXML = ?, DocuDigest = ?, DocuFirmaT = ?,
                               DocuFirmaF = ?, DocuIdResp = ?
                           WHERE DocuTip = ? AND DocuNro = ?)"_sql,
                        {signed_text, xGetDigest(signed_text), timestamp, pgetisodate(timestamp), DocuIdResp,
                         key.DocuTip, key.DocuNro});
}

}  // namespace demonio
