#pragma once

#include "platform/context.h"

namespace demonio {

/// One run of the daemon: probes until DGI answers, then passes a minute apart. It returns when the operator
/// types "666" during a rest, confirms Esc during a scan, or requests a stop.
void pdemorv(Context& context);

}  // namespace demonio
