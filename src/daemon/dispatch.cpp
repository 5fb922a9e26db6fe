/*
 * Decides from a new read of the row whether a document still needs penviacfe, so a caller may
 * pass a key that comes from an older scan.
 */
#include "daemon/dispatch.h"

#include "base/text.h"
#include "daemon/single_envelope.h"
#include "refdata/cfe_type.h"
#include "refdata/look_up.h"

namespace demonio {

bool lacks_envelope(const Row& row) {
    const DgiState state{row.integer("DocuStatDG")};
    // A pending row counts only while DocuSobre is blank; a reference there means that its
    // envelope is already made.
    return state == DgiState::not_signed || (state == DgiState::pending && is_blank(row.text("DocuSobre")));
}

void pdaemdgi(Context& context, const DocumentKey& key) {
    const auto row = look_up(context, R"(SELECT DocuStatDG, DocuSobre FROM DOCUME {nolock}
                                         WHERE DocuTip = ? AND DocuNro = ? AND DocuStatus >= 0)"_sql,
                             {key.DocuTip, key.DocuNro});
    if (row && key.electronic() && has_cfe_class(key.DocuTip) && lacks_envelope(*row)) {
        context.person.status("Procesando Comprobante " + key.label());
        penviacfe(context, key);
    }
    context.person.status("");
}

}  // namespace demonio
