/*
 * Works out the workstation, branch and user that the program runs as, under one of two modes. By
 * workstation name, the computer's row in LOGIN gives both user and branch. By Windows user, the
 * login name finds a row of USUARI, which gives the user and the workstation code whose LOGIN row
 * holds the branch.
 */
#include "refdata/identity.h"

#include "base/text.h"
#include "refdata/look_up.h"

namespace demonio {
namespace {

constexpr std::size_t workstation_width = 10;

std::optional<Row> workstation_row(Context& context, const std::string& code) {
    return look_up(context, "SELECT WkstUsua, SucuCod FROM LOGIN {nolock} WHERE LogiWkSt = ?"_sql, {code});
}

}  // namespace

IdentityMode ploginw(Context& context) {
    // The mode hangs on the mere presence of this row; nothing in it is read.
    return look_up(context, "SELECT Cod_empres FROM EMPRES {nolock} WHERE Cod_empres = 7"_sql)
               ? IdentityMode::windows_user
               : IdentityMode::workstation_name;
}

std::string computer_code(const Host& host) {
    return fit(host.computer_name, workstation_width);
}

std::string windows_login(const Host& host) {
    return fit(xgetusername(host), 20);
}

std::optional<Row> windows_user_row(Context& context) {
    return look_up(context, R"(SELECT {top 1} UsuaCod, UsuaNom, UsuaWkSt, UsuaDefSuc FROM USUARI {nolock}
                               WHERE UsuaWNom = ? ORDER BY UsuaCod DESC)"_sql,
                   {windows_login(context.host)});
}

std::string workstation_code(Context& context) {
    if (ploginw(context) == IdentityMode::workstation_name) {
        return computer_code(context.host);
    }
    const auto user = windows_user_row(context);
    // A Windows user without a row gives a blank code, so `pgetsucu` then keeps the caller's
    // branch unless LOGIN has a row under that blank key.
    return fit(user ? user->text("UsuaWkSt") : "", workstation_width);
}

int pgetsucu(Context& context, int branch) {
    const auto workstation = workstation_row(context, workstation_code(context));
    return workstation ? workstation->integer("SucuCod") : branch;
}

User pgetusua(Context& context, User user) {
    if (ploginw(context) == IdentityMode::windows_user) {
        if (const auto row = windows_user_row(context)) {
            user.UsuaCod = row->integer("UsuaCod");
        }
    } else if (const auto workstation = workstation_row(context, computer_code(context.host))) {
        user.UsuaCod = workstation->integer("WkstUsua");
    }
    // The name is looked up for whatever code stands by now, including the one passed in when no
    // row was found above. If USUARI lacks that code, the passed name stays beside it.
    if (const auto row =
            look_up(context, "SELECT UsuaNom FROM USUARI {nolock} WHERE UsuaCod = ?"_sql, {user.UsuaCod})) {
        user.UsuaNom = row->text("UsuaNom");
    }
    return user;
}

}  // namespace demonio
