/*
 * Describes the maintenance of SUCU as data: fields, statements, probes in other tables and a
 * function that finds the picture. Nothing here runs a statement; branch_screen hands the whole
 * description over. The branch code ties the parts together, as the statements and probes select
 * by it and the logo is named after it. A new column has to be added to the fields and to both the
 * insert and the update.
 */
#include "screens/branches/branch_screen.h"

#include "base/text.h"
#include "screens/branches/branch_logo.h"

namespace demonio {
namespace {

// The insert and the update take the nine other columns in the order of the screen's fields and
// the code last, so their placeholders line up. The insert gives constants to SucuTime, SucuWait
// and YEmprCod, which are not on the screen. With branches 1, 3 and 7, seek from 4 finds 7, next
// after 3 finds 7 and previous before 3 finds 1; last sorts downwards and finds 7 from any code up
// to 7.
constexpr TableStatements statements{
    .lock = "SELECT * FROM SUCU {updlock} WHERE SucuCod = ?"_sql,
    .read = "SELECT * FROM SUCU {nolock} WHERE SucuCod = ?"_sql,
    .seek = "SELECT {top 1} * FROM SUCU {nolock} WHERE SucuCod >= ? ORDER BY SucuCod"_sql,
    .next = "SELECT {top 1} * FROM SUCU {nolock} WHERE SucuCod > ? ORDER BY SucuCod"_sql,
    .previous = "SELECT {top 1} * FROM SUCU {nolock} WHERE SucuCod < ? ORDER BY SucuCod DESC"_sql,
    .last = "SELECT {top 1} * FROM SUCU {nolock} WHERE SucuCod >= ? ORDER BY SucuCod DESC"_sql,
    .insert = R"(INSERT INTO SUCU (SucuNom, SucuDir, SucuTel, SucuRuc, SucuFPerPa, SucuFProPa, SucuDGIPat,
                                   SucuCnfTMO, SucuCDGI, SucuCod, SucuTime, SucuWait, YEmprCod)
                 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1753-01-01', 0, ''))"_sql,
    .update = R"(UPDATE SUCU SET SucuNom = ?, SucuDir = ?, SucuTel = ?, SucuRuc = ?, SucuFPerPa = ?,
                                 SucuFProPa = ?, SucuDGIPat = ?, SucuCnfTMO = ?, SucuCDGI = ?
                 WHERE SucuCod = ?)"_sql,
    .remove = "DELETE FROM SUCU WHERE SucuCod = ?"_sql,
};

// Each probe looks for a single row that holds the branch's code, which is enough to tell whether
// the table uses it. The column differs from table to table, such as RengSucu in LINAST or
// Cod_local in LOCALE. CAJA has two such columns and so two probes, which share one label.
std::vector<Probe> probes() {
    return {
        {"SELECT {top 1} PagoSucurs FROM PAGOLI {nolock} WHERE PagoSucurs = ?"_sql, " PagoLi "},
        {"SELECT {top 1} CajaSucuCr FROM CAJA {nolock} WHERE CajaSucuCr = ?"_sql, " Caja "},
        {"SELECT {top 1} CajaSucuDe FROM CAJA {nolock} WHERE CajaSucuDe = ?"_sql, " Caja "},
        {"SELECT {top 1} RengSucu FROM LINAST {nolock} WHERE RengSucu = ?"_sql, " LinAsto "},
        {"SELECT {top 1} Cod_local FROM LOCALE {nolock} WHERE Cod_local = ?"_sql, " Locale "},
        {"SELECT {top 1} SucuCod FROM PROPOS {nolock} WHERE SucuCod = ?"_sql, " Promoción de KELDAR "},
        {"SELECT {top 1} SucuCod FROM KSESION {nolock} WHERE SucuCod = ?"_sql, " informix.ksesion "},
        {"SELECT {top 1} SucuCod FROM LOGIN {nolock} WHERE SucuCod = ?"_sql, " Puesto "},
        {"SELECT {top 1} SucuCod FROM CONPRE {nolock} WHERE SucuCod = ?"_sql, " Parametro Contabilidad "},
        {"SELECT {top 1} SucuCod FROM SISUC {nolock} WHERE SucuCod = ?"_sql, " Pref. Sucursal Circuito "},
        {"SELECT {top 1} SucuCod FROM VTSUC {nolock} WHERE SucuCod = ?"_sql, " Pref. Sucursal Ventas "},
        {"SELECT {top 1} SucuCod FROM RASISU {nolock} WHERE SucuCod = ?"_sql, " RasiSuc "},
        {"SELECT {top 1} SucuCod FROM SPULT {nolock} WHERE SucuCod = ?"_sql, " Numerador de Pedidos "},
        {"SELECT {top 1} SucuCod FROM CDSUC {nolock} WHERE SucuCod = ?"_sql, " Tipo/Comprobante/Sucursal "},
        {"SELECT {top 1} SucuCod FROM COSAME {nolock} WHERE SucuCod = ?"_sql, " Saldo Mensual "},
        {"SELECT {top 1} DepoSucu FROM DEPOSI {nolock} WHERE DepoSucu = ?"_sql, " Deposito "},
    };
}

// The code comes as text and is made a number for the file name. Whether a logo was found is
// dropped, so the path can be that of none.bmp.
std::string logo_of(Context& context, const std::string& branch) {
    return pbscofs(context, static_cast<int>(leading_integer(branch))).path;
}

}  // namespace

// The hint of SucuFPerPa is a raw string because its last character is a backslash, which would
// escape the closing quote of an ordinary one.
MaintenanceDefinition branch_screen() {
    using enum Field::Kind;
    return {
        .table = "SUCU",
        .automatic = false,
        .fields{
            {"SucuCod", "Sucursal", number, 3, 327855},
            {"SucuNom", "", capitals, 25, 54},
            {"SucuDir", "Dirección", capitals, 40, 54},
            {"SucuTel", "Teléfono", text, 25, 54},
            {"SucuRuc", "RUT", text, 14, 329429},
            {"SucuFPerPa",
             "Fotoper",
             capitals,
             40,
             330168,
             {},
             R"(Path para imagenes carpetas ejemplo c:\imagenes\)"},
            {"SucuFProPa", "Fotopro", capitals, 40, 330169},
            {"SucuDGIPat", "EFactur", text, 40, 54},
            {"SucuCnfTMO", "El origen del 'TMOV'  puede confirmarlo", yes_no, 1, 329728},
            {"SucuCDGI", "Código de Sucursal Equivalente DGI", number, 3, 54},
        },
        .statements = statements,
        .probes = probes(),
        .picture_of = logo_of,
    };
}

}  // namespace demonio
