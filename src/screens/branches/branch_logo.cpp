/*
 * Tries logo7.bmp, logo7.jpg and logo7.gif for branch 7, in that order, and takes the first that
 * exists; branch 0 gets none.bmp without a look at the files.
 */
#include "screens/branches/branch_logo.h"

#include <fmt/core.h>

#include "refdata/folders.h"

namespace demonio {

BranchLogo pbscofs(Context& context, int branch) {
    const std::string folder = ppathimag(context, "FOTOPRO");
    for (const char* extension : {"bmp", "jpg", "gif"}) {
        std::string path = fmt::format("{}logo{}.{}", folder, branch, extension);
        if (branch != 0 && context.files.exists(path)) {
            return {true, std::move(path)};
        }
    }
    return {false, folder + "none.bmp"};
}

}  // namespace demonio
