#pragma once

#include <filesystem>
#include <iosfwd>

#include "platform/clock.h"
#include "platform/odbc_data_store.h"

namespace demonio::sandbox {

inline constexpr char company_ruc[] = "211234560019";

/// Fills an empty schema with the sample company: branch 1, document types, CAE ranges, VAT rates, and
/// yesterday's dollar rate. Its e-invoicing starts `today`.
void add_sample_company(OdbcDataStore& store, Date today);

/// Stores the passwords of the certificate and of the mailbox, in the form that `key` gives them. Commits.
void store_passwords(DataStore& store, std::string_view key, std::string_view certificate,
                     std::string_view mailbox);

/// Makes a folder in which the daemon runs against the stand-ins. Throws FatalError when it cannot, or when
/// the folder already holds a sandbox.
void init(const std::filesystem::path& folder, Clock& clock);

/// Lists the folder's documents; true when DGI has accepted them all. Throws FatalError without a sandbox.
[[nodiscard]] bool status(const std::filesystem::path& folder, std::ostream& out);

}  // namespace demonio::sandbox
