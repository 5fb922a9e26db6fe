/*
 * Records in LOGIN which user sits at which workstation. The identity mode decides whether the
 * workstation is this computer's name or the one kept in the Windows user's USUARI row. Both paths
 * seat the user through the same update, and plogin commits whatever they wrote.
 */
#include "screens/workstations/session_record.h"

#include "base/text.h"
#include "refdata/esc_check.h"
#include "refdata/identity.h"

namespace demonio {
namespace {

/// False when the workstation has no row.
bool seat(Context& context, int user, const std::string& workstation) {
    return context.store.write("UPDATE LOGIN SET WkstUsua = ? WHERE LogiWkSt = ?"_sql, {user, workstation}) ==
           Outcome::done;
}

void log_in_by_computer(Context& context, int user) {
    const std::string workstation = computer_code(context.host);
    if (seat(context, user, workstation)) {
        return;
    }
    // Reached only when LOGIN did not take the user for this computer. The default branch becomes
    // 1, the same branch that the new row gets below.
    context.store.write("UPDATE USUARI SET UsuaWkSt = '', UsuaDefSuc = 1 WHERE UsuaCod = ?"_sql, {user});
    // A logout or a computer without a name must not register a workstation.
    if (user > nobody && !is_blank(workstation)) {
        // A duplicate key only means that another program registered it first.
        context.store.write(R"(
            INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua, SucuCod, WkstRemoto, WKstModulo, WkstDTip, RollSer,
                               WksSeNr, WkStFPerPa, WkStFProPa, WkstDGIPat, WkstDNro, RollNro, ResPedi,
                               Cod_sector, Cod_seccio)
            VALUES (?, 'DETECTADA POR ORV', ?, 1, '', '', '', '', '', '', '', '', 0, 0, 0, 0, 0))"_sql,
                            {workstation, user});
    }
}

std::string workstation_of(Context& context, const Row& windows_user) {
    if (!is_blank(windows_user.text("UsuaWkSt"))) {
        return fit(windows_user.text("UsuaWkSt"), 10);
    }
    context.person.notice("Debe Seleccionar el nombre de su puesto Windows");
    // The choice is stored in USUARI, so that the next login finds it there and need not ask.
    std::string chosen = context.person.choose_workstation();
    context.store.write("UPDATE USUARI SET UsuaWkSt = ? WHERE UsuaCod = ?"_sql,
                        {chosen, windows_user.integer("UsuaCod")});
    return chosen;
}

void log_in_by_windows_user(Context& context, int user) {
    const auto rows = context.store.rows(
        "SELECT UsuaCod, UsuaWkSt FROM USUARI {updlock} WHERE UsuaWNom = ? ORDER BY UsuaCod"_sql,
        {windows_login(context.host)});
    if (rows.empty()) {
        context.store.commit();  // nothing stays locked while the notice waits
        context.person.notice("Usuario Windows no Encontrado");
        return;
    }
    std::string workstation;
    EscCheck esc(context.person);
    // Several users can share one Windows name. They are visited in order of UsuaCod, and the
    // workstation of the last one visited is used.
    for (const Row& row : rows) {
        workstation = workstation_of(context, row);
        if (esc.after_row()) {
            break;
        }
    }
    // Frees the user's earlier workstations before the new one is taken. For `nobody` this changes
    // nothing, and the logout is done by `seat`, which writes 0.
    context.store.write("UPDATE LOGIN SET WkstUsua = 0 WHERE WkstUsua = ?"_sql, {user});
    if (!is_blank(workstation)) {
        seat(context, user, workstation);
    }
}

}  // namespace

void plogin(Context& context, int user) {
    if (ploginw(context) == IdentityMode::workstation_name) {
        log_in_by_computer(context, user);
    } else {
        log_in_by_windows_user(context, user);
    }
    context.store.commit();
}

}  // namespace demonio
