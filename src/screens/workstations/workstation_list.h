/*
 * Defines the list from which a workstation is picked, ordered by its name.
 */
#pragma once

#include "screens/list_panel.h"

namespace demonio {

// The query takes the name to start from, then one LIKE pattern per column. Its limit of 10 rows
// matches `screenful`, so change both together.
inline constexpr ListDefinition workstation_list{
    .caption = "Seleccionar Puesto",
    .program_name = "WSelPues",
    .help_topic = 262585,
    .columns = {{{"LogiWkSt", ListColumn::Kind::text, 10, " Puesto ", "Código  ::", 262585},
                 {"WkStDesc", ListColumn::Kind::text, 30, " Descripción ", "Nombre ::", 262585}}},
    .screenful = 10,
    .scrolls_sideways = true,
    .query =
        "SELECT {top 10} WkStDesc, LogiWkSt FROM LOGIN {nolock} "
        "WHERE LogiWkSt >= ? AND LogiWkSt LIKE ? AND WkStDesc LIKE ? ORDER BY LogiWkSt"_sql};

}  // namespace demonio
