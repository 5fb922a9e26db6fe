#pragma once

#include "platform/context.h"

namespace demonio {

enum class ReportPostingResult { done = 0, no_certificate = 1, dgi_silent = 6 };

/// Posts the daily reports that wait in the e-invoice folder. An accepted one moves to ACEPTADS, a rejected
/// one with DGI's answer to RECHAZDS; every other stays for the next pass.
ReportPostingResult pdaemdgi4(Context& context);

}  // namespace demonio
