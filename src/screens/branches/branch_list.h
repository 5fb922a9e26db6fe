/*
 * Defines the list for picking a branch: its query gives at most ten rows by ascending code, and
 * its two placeholders stand in the order of the columns, code before name.
 */
#pragma once

#include "screens/list_panel.h"

namespace demonio {

inline constexpr ListDefinition branch_list{
    .caption = "Seleccionar Sucursal",
    .program_name = "WSelSucu",
    .help_topic = 262178,
    .columns = {{{"SucuCod", ListColumn::Kind::number, 3, " Cód. ", "Código >=", 327855},
                 {"SucuNom", ListColumn::Kind::capitals, 25, " Nombre Sucursal ", "Nombre : :", 262178}}},
    .screenful = 11,
    .scrolls_sideways = false,
    .query =
        "SELECT {top 10} SucuNom, SucuCod FROM SUCU {nolock} "
        "WHERE SucuCod >= ? AND SucuNom LIKE ? ORDER BY SucuCod"_sql};

}  // namespace demonio
