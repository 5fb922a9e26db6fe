/*
 * Fetches one row and, when there is one, polls once for Esc before handing it back.
 */
#include "refdata/look_up.h"

#include "refdata/esc_check.h"

namespace demonio {

std::optional<Row> look_up(Context& context, Sql statement, const DataStore::Parameters& parameters) {
    auto row = context.store.first(statement, parameters);
    if (row) {
        EscCheck(context.person).after_row();
    }
    return row;
}

}  // namespace demonio
