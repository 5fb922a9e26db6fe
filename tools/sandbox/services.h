// The stand-ins for DGI, the central bank and the mailbox, as a working folder sees them.
#pragma once

#include <filesystem>
#include <ostream>

#include "platform/settings.h"
#include "standin/dgi.h"
#include "standin/mailbox.h"

namespace demonio::sandbox {

/// The port on which the settings expect DGI. Throws FatalError unless that is on loopback.
[[nodiscard]] int dgi_port(const Settings& settings);
/// The company's mailbox, as the database of the settings names it.
[[nodiscard]] standin::MailAccount company_account(const Settings& settings);

/// Sets every address of DGI and the central bank to the stand-in's.
void point_at(Settings& settings, const standin::Dgi& dgi);

/// The sections of a settings file that put every service on loopback ports which are free just now.
[[nodiscard]] std::string service_settings();

/// Runs the stand-ins on the ports of the folder's settings until a stop is signalled. Prints a line that
/// begins with "Servicios listos" once they listen, then one for each event. Throws when it cannot start.
/// Once in the life of a sandbox, a supplier's invoice waits in the mailbox.
void serve(const std::filesystem::path& folder, std::ostream& out);

}  // namespace demonio::sandbox
