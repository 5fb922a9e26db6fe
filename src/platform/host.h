#pragma once

#include <string>

namespace demonio {

/// Where the program runs, and for whom. Neither changes during a run.
struct Host {
    std::string computer_name;
    std::string login_name;

    [[nodiscard]] static Host this_computer();
};

[[nodiscard]] inline std::string xgetusername(const Host& host) {
    return host.login_name;
}

}  // namespace demonio
