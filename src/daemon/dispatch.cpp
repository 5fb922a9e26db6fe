#include "daemon/dispatch.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "daemon/single_envelope.h"
#include "refdata/esc_check.h"

namespace demonio {
namespace {

/// Which class it is plays no part here: the builder goes by the type's DGI number.
bool has_cfe_class(const DocumentKey& key) {
    constexpr std::array prefixes{"REMI", "NDRE", "FC", "NC", "DC", "ERES", "ERDE"};
    return std::ranges::any_of(prefixes,
                               [&key](const char* prefix) { return key.DocuTip.starts_with(prefix); });
}

}  // namespace

bool lacks_envelope(const Row& row) {
    const DgiState state{row.integer("DocuStatDG")};
    return state == DgiState::not_signed || (state == DgiState::pending && is_blank(row.text("DocuSobre")));
}

void pdaemdgi(Context& context, const DocumentKey& key) {
    const auto row = look_up(context, R"(SELECT DocuStatDG, DocuSobre FROM DOCUME {nolock}
                                         WHERE DocuTip = ? AND DocuNro = ? AND DocuStatus >= 0)"_sql,
                             {key.DocuTip, key.DocuNro});
    if (row && key.electronic() && has_cfe_class(key) && lacks_envelope(*row)) {
        context.person.status("Procesando Comprobante " + key.label());
        penviacfe(context, key);
    }
    context.person.status("");
}

}  // namespace demonio
