// Resident memory. The daemon gets a process of its own, free of the stand-ins and the set-up.
#pragma once

#include "bench/measure.h"
#include "bench/site.h"

namespace demonio::bench {

/// In megabytes, for the report of the site's documents.
[[nodiscard]] double peak_memory_of_report(Site& site, int documents);

/// Memory after 2,000 passes against that after 200, over two weeks of documents, mail and nights.
[[nodiscard]] Figures weeks();

/// The argument with which this program is started as that other process, and what it then does.
inline constexpr char apart_option[] = "--apart";
void work_apart(const std::filesystem::path& folder, int report_documents);

}  // namespace demonio::bench
