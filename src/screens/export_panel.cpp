/*
 * Supplies the formats that the export panel offers and the file name that it shows. export_offer
 * builds the list, and xgetfullname consults the same list to tell a known extension from a dot
 * inside a name.
 */
#include "screens/export_panel.h"

#include <algorithm>

#include "base/text.h"

namespace demonio {
namespace {

bool is_export_extension(std::string_view extension) {
    // Asking for "RTF" gives the full list, since export_offer adds that entry only on request.
    const auto formats = export_offer("RTF").formats;
    return std::ranges::find(formats, extension, &ExportFormat::code) != formats.end();
}

}  // namespace

ExportOffer export_offer(std::string_view format) {
    ExportOffer offer{.formats = {{"XLS", "Microsoft Excel worksheet"},
                                  {"XL5", "Microsoft Excel version 5.0 worksheet "},
                                  {"WK1", "Lotus 1-2-3 revision 2.x spreadsheet "},
                                  {"WKS", "Lotus 1-2-3 spreadsheet"},
                                  {"TXT", "Texto delimitado por tabulaciones"},
                                  {"DBF", "DBF (dBASE)"},
                                  {"DAT", "Texto (DAT) sin delimitadores"}},
                      .selected = is_blank(format) ? "XLS" : std::string(format),
                      .locked = !is_blank(format)};
    if (format == "RTF") {
        offer.formats.push_back({"RTF", "Riched Text Format (RTF)"});
        offer.filter_list = "Riched Text Format:RTF";
    } else if (std::ranges::find(offer.formats, offer.selected, &ExportFormat::code) == offer.formats.end()) {
        // A code outside the list gets an entry of its own, so the selected code is always found
        // among the formats.
        offer.formats.push_back({offer.selected, offer.selected});
    }
    return offer;
}

std::string export_extension(std::string_view format) {
    return format == "XL5" ? "XLS" : trim(format);
}

std::string xgetfullname(Files& files, std::string_view typed, std::string_view extension) {
    const std::string path = trim(typed);
    std::string name = file_name_of(path);
    const std::size_t dot = name.rfind('.');
    const std::string present = dot == std::string::npos ? "" : to_upper(name.substr(dot + 1));
    if (present != to_upper(extension)) {
        if (name.ends_with('.') || is_export_extension(present)) {
            // For the extension "XLS", "ventas.txt" becomes "ventas.XLS", while "ventas.enero"
            // keeps its ending and becomes "ventas.enero.XLS". `dot` is a real position here,
            // because a name without a dot leaves `present` empty, which is no listed code.
            name.erase(dot);
        }
        name = (name.empty() ? "Listado" : name) + "." + std::string(extension);
    }
    // The working folder may be named "." and the name typed may step up: neither belongs in the name shown.
    const std::u8string full_name = files.host_path(folder_of(path) + name).lexically_normal().u8string();
    // The path is UTF-8 held in char8_t, which does not convert to std::string by itself, so it is
    // copied byte by byte.
    return {full_name.begin(), full_name.end()};
}

}  // namespace demonio
