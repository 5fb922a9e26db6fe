#pragma once

#include "platform/context.h"

namespace demonio {

/// The first row of a lookup. A row that is found is followed by the Esc check, whose answer changes nothing.
[[nodiscard]] std::optional<Row> look_up(Context& context, Sql statement,
                                         const DataStore::Parameters& parameters = {});

}  // namespace demonio
