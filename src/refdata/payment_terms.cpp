/*
 * Tells from the due dates in VENCIM whether a document is cash or credit, and lists them as text
 * lines. It first settles which document's due dates count, then reads them in date order with an
 * Esc check after each.
 */
#include "refdata/payment_terms.h"

#include <fmt/core.h>

#include "base/text.h"
#include "refdata/esc_check.h"
#include "refdata/look_up.h"

namespace demonio {
namespace {

std::optional<Row> document_row(Context& context, const DocumentKey& key) {
    return look_up(context,
                   R"(SELECT DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro FROM DOCUME {nolock}
                               WHERE DocuTip = ? AND DocuNro = ?)"_sql,
                   {key.DocuTip, key.DocuNro});
}

/// The document whose due dates count.
std::optional<Row> source_row(Context& context, const DocumentKey& key) {
    // An invoice or debit note is its own source. Any other type except a credit note has none, so
    // the caller gets cash and its own text back.
    if (key.DocuTip.starts_with("FC") || key.DocuTip.starts_with("DC")) {
        return document_row(context, key);
    }
    const auto note = key.DocuTip.starts_with("NC") ? document_row(context, key) : std::nullopt;
    // The reference is followed one step only, and gives nothing when DOCUME lacks the document
    // that the note names.
    return note ? document_row(context, {note->text("DocuAfcTip"), note->big_integer("DocuAfcNro")})
                : std::nullopt;
}

}  // namespace

PaymentTerms pgetforma(Context& context, const DocumentKey& key, std::string addenda) {
    const auto source = source_row(context, key);
    if (!source) {
        return {.addenda = std::move(addenda)};
    }
    const auto due_dates = context.store.rows(R"(SELECT DocuFchVto, DocuMonto, VencTipo FROM VENCIM {nolock}
                                                 WHERE DocuTip = ? AND DocuNro = ? AND DocuMonto > 0
                                                 ORDER BY DocuFchVto)"_sql,
                                              {source->text("DocuTip"), source->big_integer("DocuNro")});
    // Starts from an empty text: once a source is found, the passed `addenda` is not used, even
    // when there are no due dates.
    PaymentTerms terms;
    EscCheck esc(context.person);
    for (const Row& due : due_dates) {
        terms.addenda =
            trim(terms.addenda) + fmt::format("{} {}{:>13}\r\n", short_date(due.date("DocuFchVto")),
                                              fit(due.text("VencTipo"), 3), due.decimal("DocuMonto").text(2));
        // One later date is enough: issued on the 1st and due on the 1st and the 31st, the
        // document is credit. A due date on the day of issue leaves it cash.
        if (due.date("DocuFchVto") > source->date("DocuFchEmi")) {
            terms.form = PaymentForm::credit;
        }
        // The check follows the row's own work, so a result that was cut short still includes the
        // row just read.
        if (esc.after_row()) {
            terms.cut_short = true;
            break;
        }
    }
    return terms;
}

}  // namespace demonio
