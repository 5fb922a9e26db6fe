/*
 * Puts the sample documents into a database and prints how each stands with DGI. The samples are
 * an embedded SQL script whose date placeholders are filled in before `run_script` runs and
 * commits it. The listing only reads, and sums up the states in its result.
 */
#include "sandbox/documents.h"

#include <ostream>

#include <fmt/core.h>

#include "base/document_key.h"
#include "base/text.h"
#include "embedded/sample.h"
#include "sandbox/schema.h"

namespace demonio::sandbox {
namespace {

const char* in_words(DgiState state) {
    switch (state) {
        case DgiState::annulled: return "annulled";
        case DgiState::envelope_rejected: return "envelope rejected by DGI";
        case DgiState::rejected: return "rejected by DGI";
        case DgiState::not_signed: return "not signed yet";
        case DgiState::pending: return "signed, waiting for DGI";
        case DgiState::accepted: return "accepted by DGI";
    }
    // Reached when the database holds a number outside the enumeration, since `list_documents`
    // casts whatever it finds.
    return "unknown";
}

}  // namespace

void add_sample_documents(OdbcDataStore& store, Date today) {
    run_script(store, strt(strt(embedded::sample, "{today}", pdgidate(today)), "{next month}",
                           pdgidate(today + 30)));
}

bool list_documents(DataStore& store, std::ostream& out) {
    // Stays true for a database without documents.
    bool all_accepted = true;
    out << "Document         CFE  State\n";
    // The left join keeps documents whose type, the first five characters of `DocuTip`, is not in
    // VDTIPO.
    for (const Row& row : store.rows(R"(SELECT d.DocuTip, d.DocuNro, d.DocuStatDG, t.VDocuDGI FROM DOCUME AS d
                                        LEFT JOIN VDTIPO AS t ON t.VDTiTip = SUBSTRING(d.DocuTip, 1, 5)
                                        ORDER BY t.VDocuDGI, d.DocuTip, d.DocuNro)"_sql)) {
        const DocumentKey key{row.text("DocuTip"), row.big_integer("DocuNro")};
        const auto state = static_cast<DgiState>(row.integer("DocuStatDG"));
        out << fmt::format("{}  {:3}  {:2} {}\n", key.label(), row.integer("VDocuDGI"),
                           static_cast<int>(state), in_words(state));
        // One document in another state settles the result, but the rest are still listed.
        all_accepted = all_accepted && state == DgiState::accepted;
    }
    return all_accepted;
}

}  // namespace demonio::sandbox
