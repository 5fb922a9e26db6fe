// What single and batch envelopes share.
#pragma once

#include "base/document_key.h"
#include "platform/context.h"
#include "refdata/folders.h"

namespace demonio {

/// What every envelope of this company says about its two ends.
struct EnvelopeSender {
    std::string certificate;
    std::string ruc;
    std::string dgi_rut;  // DGI's own, or its test RUT while the test flag file exists

    /// Nothing without a company certificate.
    [[nodiscard]] static std::optional<EnvelopeSender> load(Context& context);

    /// "Sob_<RUC>_<reference>.xml".
    [[nodiscard]] std::string file_name(std::string_view reference) const;
    /// An EnvioCFE around CFEs that are signed already, and so go in byte for byte.
    [[nodiscard]] std::string wrap(std::string_view Idemisor, std::string_view Fecha, std::size_t CantCFE,
                                   std::string_view cfes) const;
};

/// The value of DocuSobre: "<YYYYMMDD>_<Idemisor>".
[[nodiscard]] std::string envelope_reference(Date date, std::string_view Idemisor);

/// Where envelopes that DGI accepts are filed in the month of `date`.
[[nodiscard]] std::string month_folder(const InvoiceFolders& folders, Date date);

/// `text` with each of its CFEs signed; empty when that fails.
[[nodiscard]] std::string sign_cfes(Context& context, std::string_view text);

/// Moves a document to state 1 with its signed text. The caller commits before that text leaves the program:
/// only then is it certain that the document will never be signed again.
void store_signature(Context& context, const DocumentKey& key, const std::string& signed_text,
                     const std::string& timestamp, std::int64_t DocuIdResp);

}  // namespace demonio
