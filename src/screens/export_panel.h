// The choice of an export file and its format, without its window.
#pragma once

#include <vector>

#include "platform/files.h"

namespace demonio {

struct ExportFormat {
    std::string code;
    std::string text;
};

/// What the export panel offers to a caller who passes `format`.
struct ExportOffer {
    std::vector<ExportFormat> formats;
    std::string selected;
    bool locked = false;
    std::string filter_list;  // for the file dialog, as "description:extension"
};

/// A blank `format` leaves the choice to the operator; any other is the only one to be had.
[[nodiscard]] ExportOffer export_offer(std::string_view format);
/// The extension of a file in `format`: that of an Excel 5 sheet is XLS, any other format's is its code.
[[nodiscard]] std::string export_extension(std::string_view format);

/// The absolute name of the file `typed`, ending in `extension`, which replaces that of another export
/// format. A missing name becomes "Listado". The name has no "." or ".." steps, so it is the one to show.
[[nodiscard]] std::string xgetfullname(Files& files, std::string_view typed, std::string_view extension);

}  // namespace demonio
