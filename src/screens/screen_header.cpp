/*
 * Fills a screen header in two stages. The identity mode first decides where the user, workstation
 * and branch number come from; the branch name and the company title are then read from the
 * database.
 */
#include "screens/screen_header.h"

#include "base/text.h"
#include "refdata/identity.h"

namespace demonio {

ScreenHeader puspusu(Context& context, ScreenHeader header) {
    if (ploginw(context) == IdentityMode::workstation_name) {
        const User user = pgetusua(context, {header.UsuaCod, header.UsuaNom});
        header.UsuaCod = user.UsuaCod;
        header.UsuaNom = user.UsuaNom;
        header.workstation = computer_code(context.host);
        header.SucuCod = pgetsucu(context, header.SucuCod);
    } else if (const auto user = windows_user_row(context)) {
        // Without a row for the Windows user, these four fields keep the values that were passed
        // in.
        header.UsuaCod = user->integer("UsuaCod");
        header.UsuaNom = user->text("UsuaNom");
        header.workstation = left(user->text("UsuaWkSt"), 10);
        header.SucuCod = user->integer("UsuaDefSuc");
    }
    // This has to follow the identity step, which may have replaced SucuCod.
    if (const auto branch = context.store.first("SELECT SucuNom FROM SUCU {nolock} WHERE SucuCod = ?"_sql,
                                                {header.SucuCod})) {
        header.SucuNom = branch->text("SucuNom");
    }
    // The row with the lowest Cod_empres gives the title.
    if (const auto company =
            context.store.first("SELECT {top 1} Des_empres FROM EMPRES {nolock} ORDER BY Cod_empres"_sql)) {
        header.title = company->text("Des_empres");
    }
    return header;
}

}  // namespace demonio
