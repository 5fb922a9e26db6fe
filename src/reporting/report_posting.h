#pragma once

#include "platform/context.h"

namespace demonio {

enum class ReportPostingResult {
    done,            // every waiting report was posted and filed; nothing is left to do
    no_certificate,  // nothing was posted; the next pass tries again
    dgi_silent,      // a report found no answer and stays; the next pass posts it again
};

/// Posts the daily reports that wait in the e-invoice folder. An accepted one moves to ACEPTADS, a rejected
/// one with DGI's answer to RECHAZDS; every other stays for the next pass.
ReportPostingResult pdaemdgi4(Context& context);

}  // namespace demonio
