#pragma once

#include "platform/context.h"

namespace demonio {

/// Who works where, as the top of a screen shows it.
struct ScreenHeader {
    int UsuaCod = 0;
    std::string UsuaNom;
    std::string workstation;
    int SucuCod = 0;
    std::string SucuNom;
    std::string title;
};

/// The header under the identity mode in force. A value that is not found stays as it was passed.
[[nodiscard]] ScreenHeader puspusu(Context& context, ScreenHeader header = {});

}  // namespace demonio
