#pragma once

#include "platform/context.h"

namespace demonio {

/// The daemon's whole life on a connected data store: log-in, start-up checks, runs until the operator ends
/// them, log-out. False when a check refused the start, which a notice has then explained.
[[nodiscard]] bool U11emORV(Context& context);

/// Connects, lives and disconnects. Gives the program's exit code: 0 after an orderly end, 1 after a refused
/// start or a fatal error, whose text is shown once the pending work has been rolled back.
[[nodiscard]] int run_daemon(Context& context);

}  // namespace demonio
