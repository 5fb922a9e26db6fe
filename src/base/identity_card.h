#pragma once

#include <cstdint>
#include <string_view>

namespace demonio {

/// The check digit of an identity-card number, which is `number` or, when that is 0, what `text` begins with.
[[nodiscard]] int pchdced(std::string_view text, std::int64_t number = 0);

}  // namespace demonio
