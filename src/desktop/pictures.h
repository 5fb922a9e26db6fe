#pragma once

#include <QPixmap>
#include <string_view>

namespace demonio {

class Files;

/// The picture or icon `name` of the working folder. When that is missing or unreadable, a built-in drawing.
[[nodiscard]] QPixmap picture(Files& files, std::string_view name);

}  // namespace demonio
