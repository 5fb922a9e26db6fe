/*
 * Describes the maintenance of LOGIN purely as data: statements, fields and probes are gathered in
 * one definition, and nothing is run here. LogiWkSt is the key throughout.
 */
#include "screens/workstations/workstation_screen.h"

namespace demonio {
namespace {

// Values are bound by position. Insert and update take description, branch and remote flag first
// and the key last, although the field list starts with the key. Insert sets the other 13 columns
// to 0 or empty text, so a new workstation starts with no user. Next and previous compare
// strictly, otherwise they would find the current row again.
constexpr TableStatements statements{
    .lock = "SELECT * FROM LOGIN {updlock} WHERE LogiWkSt = ?"_sql,
    .read = "SELECT * FROM LOGIN {nolock} WHERE LogiWkSt = ?"_sql,
    .seek = "SELECT {top 1} * FROM LOGIN {nolock} WHERE LogiWkSt >= ? ORDER BY LogiWkSt"_sql,
    .next = "SELECT {top 1} * FROM LOGIN {nolock} WHERE LogiWkSt > ? ORDER BY LogiWkSt"_sql,
    .previous = "SELECT {top 1} * FROM LOGIN {nolock} WHERE LogiWkSt < ? ORDER BY LogiWkSt DESC"_sql,
    .last = "SELECT {top 1} * FROM LOGIN {nolock} WHERE LogiWkSt >= ? ORDER BY LogiWkSt DESC"_sql,
    .insert = R"(INSERT INTO LOGIN (WkStDesc, SucuCod, WkstRemoto, LogiWkSt,
                                    WkstUsua, WKstModulo, WkstDTip, WkstDNro, RollNro, RollSer, WksSeNr,
                                    ResPedi, Cod_sector, Cod_seccio, WkStFPerPa, WkStFProPa, WkstDGIPat)
                 VALUES (?, ?, ?, ?, 0, '', '', 0, 0, '', '', 0, 0, 0, '', '', ''))"_sql,
    .update = "UPDATE LOGIN SET WkStDesc = ?, SucuCod = ?, WkstRemoto = ? WHERE LogiWkSt = ?"_sql,
    .remove = "DELETE FROM LOGIN WHERE LogiWkSt = ?"_sql,
};

// Ties a branch number to its row in SUCU, with the text for a number that has none.
constexpr Reference branch{"SELECT SucuNom FROM SUCU {nolock} WHERE SucuCod = ?"_sql,
                           R"(No existe "Sucursal"..)"};

}  // namespace

MaintenanceDefinition workstation_screen() {
    using enum Field::Kind;
    // Each probe looks for one row in another table that still names the workstation, and takes
    // the key as its only value.
    return {
        .table = "LOGIN",
        .automatic = true,
        .fields{
            {"LogiWkSt", "Puesto", text, 10, 139},
            {"WkStDesc", "Descripción", text, 30, 139},
            {"SucuCod", "Sucursal", number, 3, 327855, branch},
            {"WkstRemoto", "Remoto", tick, 1, 139},
        },
        .statements = statements,
        .probes{
            {"SELECT {top 1} LogiWkSt FROM KAUDTO {nolock} WHERE LogiWkSt = ?"_sql, " Auditoria "},
            {"SELECT {top 1} LogiWkSt FROM KVENTA {nolock} WHERE LogiWkSt = ?"_sql, " informix.kventa "},
            {"SELECT {top 1} LogiWkSt FROM AUDITO {nolock} WHERE LogiWkSt = ?"_sql, " Auditoria "},
        },
    };
}

}  // namespace demonio
