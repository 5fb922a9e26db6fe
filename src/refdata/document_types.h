#pragma once

#include "platform/context.h"

namespace demonio {

/// DGI's CFE type number for a DocuTip of any series; `otherwise` when VDTIPO does not know the type.
[[nodiscard]] int pgete2(Context& context, std::string_view DocuTip, int otherwise = 0);

// The same lookup under its two other established names.
[[nodiscard]] inline int peqdgi(Context& context, std::string_view DocuTip, int otherwise = 0) {
    return pgete2(context, DocuTip, otherwise);
}
[[nodiscard]] inline int pgeteqdgi(Context& context, std::string_view DocuTip, int otherwise = 0) {
    return pgete2(context, DocuTip, otherwise);
}

}  // namespace demonio
