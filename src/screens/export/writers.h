// One writer for each export format. They take a table that `export_bytes` has made ready: it is within the
// format's limits, every row has one cell for each column, and no cell is wider than its column.
#pragma once

#include <string>
#include <string_view>

#include "screens/export_formats.h"

namespace demonio {

/// A bare BIFF4 stream.
[[nodiscard]] std::string excel4_worksheet(const ExportTable& table);
/// A BIFF5 stream inside a compound file.
[[nodiscard]] std::string excel5_workbook(const ExportTable& table);
[[nodiscard]] std::string lotus1_worksheet(const ExportTable& table);
[[nodiscard]] std::string lotus2_worksheet(const ExportTable& table);
/// dBASE III, with field names made from the titles.
[[nodiscard]] std::string dbase_table(const ExportTable& table);
/// UTF-8, with a first line of titles.
[[nodiscard]] std::string tab_delimited_text(const ExportTable& table);
/// Windows-1252, so that every field begins at the same byte of its line; no titles.
[[nodiscard]] std::string fixed_width_text(const ExportTable& table);
[[nodiscard]] std::string rich_text_table(const ExportTable& table);

/// An OLE2 compound file that holds one stream.
[[nodiscard]] std::string compound_file(std::string_view stream_name, std::string stream);

}  // namespace demonio
