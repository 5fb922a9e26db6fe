// Files that must appear exactly once, together with some other change. They are first written under names
// that no step picks up, then the change is made, and only then do they get their own names. Whatever a
// failure leaves behind can thus be told apart later: it is renamed if the change was made, else rewritten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace demonio {

struct Draft {
    std::string folder;
    std::string origin;  // the `fingerprint` of the mail or envelope that it comes from
    std::string part;    // which of that origin's files it is; letters and digits
    std::string name;

    [[nodiscard]] std::string path() const;
};

[[nodiscard]] std::vector<Draft> drafts_in(Files& files, const std::string& folder);

/// 16 hexadecimal digits that tell one text from another. They are no protection against forgery.
[[nodiscard]] std::string fingerprint(std::string_view bytes);

}  // namespace demonio
