#pragma once

#include "platform/context.h"

namespace demonio {

enum class ReportResult {
    written = 0,
    still_waiting = 1,
    already_accepted = 2,
    not_written = 4,
    no_folder = 7,
    no_certificate = 8,
    before_start = 9,
};

struct DailyReport {
    ReportResult result = ReportResult::written;
    std::string path;  // empty unless a file was written
    int sequence = 0;
};

/// Writes the signed report of the documents that were signed on `date` into the e-invoice folder, after
/// bringing their states in line with DGI's. Sequence 0 takes the first one that DGI has not rejected, and
/// writes nothing when that report is waiting or accepted; any other is used as it is.
/// The file holds the whole day or is not written: a stop request while DGI is being asked leaves none.
DailyReport prepdiar(Context& context, Date date, int sequence = 0);

}  // namespace demonio
