#pragma once

#include <string>

namespace demonio {

inline constexpr int daemon_help_topic = 263519;

struct HelpPage {
    std::string title;
    std::string html;
};

/// An unknown topic gives the daemon's page.
[[nodiscard]] HelpPage help_page(int topic);

}  // namespace demonio
