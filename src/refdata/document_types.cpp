/*
 * Finds DGI's type number for a DocuTip in VDTIPO, fitting the DocuTip to five characters for the
 * lookup.
 */
#include "refdata/document_types.h"

#include "base/text.h"
#include "refdata/look_up.h"

namespace demonio {

int pgete2(Context& context, std::string_view DocuTip, int otherwise) {
    const auto type =
        look_up(context, "SELECT VDocuDGI FROM VDTIPO {nolock} WHERE VDTiTip = ?"_sql, {fit(DocuTip, 5)});
    return type ? type->integer("VDocuDGI") : otherwise;
}

}  // namespace demonio
