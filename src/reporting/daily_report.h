#pragma once

#include "platform/context.h"

namespace demonio {

enum class ReportResult {
    written,        // the file waits for the report posting
    still_waiting,  // the date's last report still waits for DGI: nothing written; the next night asks again
    already_accepted,  // the date is settled: nothing to do
    not_written,       // a warning named the file; the next pass of the night writes it again
    no_folder,         // nothing written; the next pass of the night tries again
    no_certificate,    // nothing written; the next pass of the night tries again
    before_start,      // the date precedes electronic invoicing: no report is due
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
