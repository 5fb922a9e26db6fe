#pragma once

#include "desktop/desktop.h"

namespace demonio {

struct ExportChoice {
    std::string file_name;  // blank when the operator gave up
    std::string format;
};

/// Asks for the name and the format of an export file; it writes none. A `format` that is not blank cannot be
/// changed. An existing file is chosen only with the operator's consent.
[[nodiscard]] ExportChoice wexpxls(Desktop desktop, const std::string& format = {});

/// The file picked in a dialog, or an empty text. `filter_list` is blank or "description:extension".
[[nodiscard]] std::string xgetfile(Desktop desktop, std::string_view filter_list);

}  // namespace demonio
