#include "refdata/vat.h"

#include "refdata/esc_check.h"
#include "refdata/look_up.h"

namespace demonio {

VatTable pcargar(Context& context, Date date, VatTable table) {
    // A later row overwrites an earlier one, so each kind ends with its highest code and that code's newest
    // rate.
    const auto rates = context.store.rows(R"(SELECT v.Cod_iva, v.Des_res_iv, h.IvaPor
                                             FROM IVAS AS v {nolock}
                                             INNER JOIN IVAHIS AS h {nolock} ON h.Cod_iva = v.Cod_iva
                                             WHERE h.IvaFchVig <= ? ORDER BY v.Cod_iva, h.IvaFchVig)"_sql,
                                          {date});
    for (const Row& row : rates) {
        const std::string& description = row.text("Des_res_iv");
        const VatRate rate{row.integer("Cod_iva"), row.decimal("IvaPor")};
        if (description.starts_with("BASIC")) {
            table.basic = rate;
        } else if (description.starts_with("MINIM")) {
            table.minimum = rate;
        } else if (description.starts_with("EXENT")) {
            table.exempt = rate;
        }
    }
    // Checked once, at the end: half a table would put wrong taxes into a signed record.
    EscCheck(context.person).after_row();
    return table;
}

Decimal pgetiva(Context& context, int code, Date first_date, Date second_date) {
    const auto row = look_up(context, R"(SELECT {top 1} IvaPor FROM IVAHIS {nolock}
                                         WHERE Cod_iva = ? AND IvaFchVig <= ? ORDER BY IvaFchVig DESC)"_sql,
                             {code, second_date.empty() ? first_date : second_date});
    return row ? row->decimal("IvaPor") : 0;
}

}  // namespace demonio
