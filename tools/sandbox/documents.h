#pragma once

#include <iosfwd>

#include "platform/odbc_data_store.h"

namespace demonio::sandbox {

/// Adds clients, a supplier and ten documents that are due `today` to the sample company. Commits.
void add_sample_documents(OdbcDataStore& store, Date today);

/// Lists every document with its state towards DGI, one a line. True when DGI has accepted them all.
[[nodiscard]] bool list_documents(DataStore& store, std::ostream& out);

}  // namespace demonio::sandbox
