#pragma once

#include "platform/context.h"

namespace demonio {

/// The place in the alphabet of the letter that DGI's state of a report begins with. Other letters give
/// numbers without a name here.
enum class ReportStatus {
    unknown = 0,
    accepted = 1,
    rejected = 2,
    settled = 4,
    unsettled = 5,
    dgi_silent = 9
};

struct ReportState {
    ReportStatus status = ReportStatus::unknown;
    int sequence = 0;

    bool operator==(const ReportState&) const = default;
};

/// What DGI says of the report of `date`: the state and sequence of its settled send, else of its last one.
/// What DGI does not tell keeps the value passed in `state`. It touches no table.
[[nodiscard]] ReportState pstatrep(Context& context, Date date, ReportState state = {});

/// Records what DGI says of each report from 100 to 10 days back, writes anew those that DGI lacks or did not
/// accept, and commits. The report posting sends them.
void pdaemdgi10(Context& context);

}  // namespace demonio
