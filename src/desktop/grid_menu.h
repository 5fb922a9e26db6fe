// The ways by which a list's rows leave the program.
#pragma once

#include <functional>

#include "desktop/desktop.h"
#include "screens/export_formats.h"

class QPoint;

namespace demonio {

struct GridRows {
    std::string_view title;
    /// Asked only once the operator has chosen what to do with the rows.
    std::function<ExportTable()> table;
};

/// The shortcut menu of a grid's header, at the screen position `at`.
void gridmenu(Desktop desktop, const GridRows& rows, const QPoint& at);

/// Prints the rows ("PRN"), opens them in the spreadsheet program ("MSE") or exports them to a file (no
/// mode). The operator is told of any failure.
void xsubfile(Desktop desktop, const GridRows& rows, std::string_view mode = {});

}  // namespace demonio
