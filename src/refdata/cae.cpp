/*
 * Finds the numbered range that covers a document. It reads the document's date and branch,
 * translates its type, and then searches the ranges of the type; those of the branch are searched
 * only if the first search ran to its end and left no number.
 */
#include "refdata/cae.h"

#include "base/text.h"
#include "refdata/document_types.h"
#include "refdata/esc_check.h"
#include "refdata/look_up.h"

namespace demonio {
namespace {

constexpr Sql ranges_of_type = R"(
    SELECT CAETNro AS cae_number, CAETInicio AS first_number, CAETFinal AS last_number, CAETSerie AS series,
           CAETHFch AS expiry
    FROM CAETIPO {nolock} WHERE VDTiTip = ? ORDER BY CAETDFch)"_sql;

// Uses the same column aliases as `ranges_of_type`, so that `take_last_match` can read the rows of
// either.
constexpr Sql ranges_of_branch = R"(
    SELECT CAESNro AS cae_number, CAESInicio AS first_number, CAESFinal AS last_number, CAESSerie AS series,
           CAESHFch AS expiry
    FROM VTIPSUC {nolock} WHERE VDTiTip = ? AND SucuCod = ? ORDER BY CAESDFch)"_sql;

// Each match overwrites the one before, so the ORDER BY of the statements decides: for number 150,
// a later row 101-300 wins over an earlier 1-200. The expiry must fall after the issue date; the
// same day does not match.
void take_last_match(Context& context, const std::vector<Row>& ranges, std::int64_t number, Date issued,
                     Cae& cae) {
    EscCheck esc(context.person);
    for (const Row& range : ranges) {
        const std::int64_t first = range.big_integer("first_number");
        const std::int64_t last = range.big_integer("last_number");
        if (range.date("expiry") > issued && first <= number && number <= last &&
            fit(range.text("series"), 2) == cae.series) {
            cae.number = range.big_integer("cae_number");
            cae.first = first;
            cae.last = last;
            cae.expiry = range.date("expiry");
        }
        // Asked after the row is handled, so a match found before the interruption stays in `cae`
        // beside `cut_short`.
        if (esc.after_row()) {
            cae.cut_short = true;
            return;
        }
    }
}

}  // namespace

Cae pgetcae(Context& context, const DocumentKey& key, Cae cae) {
    constexpr int unknown_type = -1;

    cae.series = key.series();
    const auto document = look_up(
        context, "SELECT DocuFchEmi, SucuCod FROM DOCUME {nolock} WHERE DocuTip = ? AND DocuNro = ?"_sql,
        {key.DocuTip, key.DocuNro});
    // Without the document in DOCUME the search still runs, with a default date and branch 0.
    const Date issued = document ? document->date("DocuFchEmi") : Date();
    const int branch = document ? document->integer("SucuCod") : 0;
    const int dgi_type = pgeteqdgi(context, key.DocuTip, unknown_type);
    if (dgi_type == unknown_type) {
        // A type without a DGI number returns here with only the series filled in; the other
        // fields stay as the caller passed them.
        return cae;
    }
    cae.dgi_type = dgi_type;
    take_last_match(context, context.store.rows(ranges_of_type, {key.type_code()}), key.DocuNro, issued, cae);
    // An interrupted search is not carried on in the branch ranges, even when it found nothing.
    if (cae.number == 0 && !cae.cut_short) {
        take_last_match(context, context.store.rows(ranges_of_branch, {key.type_code(), branch}), key.DocuNro,
                        issued, cae);
    }
    return cae;
}

}  // namespace demonio
