/*
 * Builds the folder path for a key from a base folder with the key appended as a subfolder. The
 * base comes from this computer's row in LOGIN, or else from its branch's row in SUCU. A table
 * pairs each key with its column in either of them, so one routine serves every key.
 */
#include "refdata/folders.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "refdata/identity.h"
#include "refdata/look_up.h"

namespace demonio {
namespace {

struct FolderColumns {
    std::string_view key;
    std::string_view workstation;
    std::string_view branch;
};

// The queries in `base_folder` name these columns themselves, so a new entry needs its columns
// added there too.
constexpr std::array<FolderColumns, 3> folder_columns{{
    {"FOTOPER", "WkStFPerPa", "SucuFPerPa"},
    {"FOTOPRO", "WkStFProPa", "SucuFProPa"},
    {"EFACTUR", "WkstDGIPat", "SucuDGIPat"},
}};

std::string base_folder(Context& context, const FolderColumns& columns) {
    const auto workstation = look_up(
        context,
        "SELECT SucuCod, WkStFPerPa, WkStFProPa, WkstDGIPat FROM LOGIN {nolock} WHERE LogiWkSt = ?"_sql,
        {computer_code(context.host)});
    if (!workstation) {
        return {};
    }
    // The search ends here when the workstation has a folder of its own, or when it has no branch
    // to ask, which gives an empty text.
    if (!is_blank(workstation->text(columns.workstation)) || workstation->integer("SucuCod") <= 0) {
        return trim(workstation->text(columns.workstation));
    }
    const auto branch =
        look_up(context, "SELECT SucuFPerPa, SucuFProPa, SucuDGIPat FROM SUCU {nolock} WHERE SucuCod = ?"_sql,
                {workstation->integer("SucuCod")});
    return branch ? trim(branch->text(columns.branch)) : "";
}

}  // namespace

std::string ppathimag(Context& context, std::string_view key) {
    const auto* columns = std::ranges::find(folder_columns, key, &FolderColumns::key);
    std::string path = columns != folder_columns.end() ? base_folder(context, *columns) : "";
    // An empty base becomes "\", so EFACTUR gives "\EFACTUR\"; a base of "C:\DATA" gives
    // "C:\DATA\EFACTUR\".
    if (!path.ends_with('\\')) {
        path += '\\';
    }
    return path.append(key) + '\\';
}

InvoiceFolders invoice_folders(Context& context) {
    // Only `waiting` is given; the subfolders build themselves from it through their default
    // initialisers, which need it declared first.
    return {ppathimag(context, "EFACTUR")};
}

}  // namespace demonio
