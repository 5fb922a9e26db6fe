/*
 * Reads the company's name, RUT, accounting flag and e-invoicing start from fixed rows of EMPRES
 * and CONPRE, with a branch's own RUT from SUCU tried first. The lookups that fall back on a
 * passed value go through `look_up`; the start date is read straight from the store.
 */
#include "refdata/company.h"

#include "base/text.h"
#include "refdata/look_up.h"

namespace demonio {
namespace {

std::optional<Row> company_row(Context& context) {
    return look_up(context, "SELECT Des_empres, Ruc_empres FROM EMPRES {nolock} WHERE Cod_empres = 0"_sql);
}

}  // namespace

std::string pgetnemp(Context& context, std::string name) {
    if (const auto company = company_row(context)) {
        name = company->text("Des_empres");
    }
    return name;
}

std::string pgetruc(Context& context, int branch, std::string rut) {
    if (branch != 0) {
        if (const auto row =
                look_up(context, "SELECT SucuRuc FROM SUCU {nolock} WHERE SucuCod = ?"_sql, {branch})) {
            rut = row->text("SucuRuc");
        }
    }
    // A branch row with a blank SucuRuc leads to the company's RUT too. When the branch has no
    // row, a `rut` that the caller passed in still stands and EMPRES is not read.
    if (is_blank(rut)) {
        if (const auto company = company_row(context)) {
            rut = trim(company->text("Ruc_empres"));
        }
    }
    return rut;
}

std::string pconaux(Context& context, std::string flag) {
    if (const auto row = look_up(context, "SELECT AuxGCI FROM CONPRE {nolock} WHERE Con_pre = 0"_sql)) {
        flag = row->text("AuxGCI");
    }
    return flag;
}

Date e_invoicing_start(Context& context) {
    const auto company =
        context.store.first("SELECT EmprAlElec FROM EMPRES {nolock} WHERE Cod_empres = 0"_sql);
    return company ? company->date("EmprAlElec") : Date();
}

}  // namespace demonio
