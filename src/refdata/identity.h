// Who works where. Each lookup gives back what it was passed when it finds no row.
#pragma once

#include "platform/context.h"

namespace demonio {

inline constexpr int mailbox_user = 666;
inline constexpr int daemon_user = 667;

enum class IdentityMode { workstation_name = 0, windows_user = 1 };

/// Asked afresh each time, so that the mode can change while the program runs.
[[nodiscard]] IdentityMode ploginw(Context& context);

/// The computer's name as a key of LOGIN, 10 characters.
[[nodiscard]] std::string computer_code(const Host& host);
/// The login name as USUARI holds it, 20 characters.
[[nodiscard]] std::string windows_login(const Host& host);
/// UsuaCod, UsuaNom, UsuaWkSt and UsuaDefSuc of the Windows user; of several rows, that with the highest
/// code.
[[nodiscard]] std::optional<Row> windows_user_row(Context& context);
/// This workstation's key in LOGIN under the identity mode in force, 10 characters.
[[nodiscard]] std::string workstation_code(Context& context);

/// This workstation's branch.
[[nodiscard]] int pgetsucu(Context& context, int branch = 0);

struct User {
    int UsuaCod = 0;
    std::string UsuaNom;
};

/// The user at this workstation.
[[nodiscard]] User pgetusua(Context& context, User user = {});

}  // namespace demonio
