#pragma once

#include <string>
#include <string_view>

namespace demonio::standin {

[[nodiscard]] std::string lower_case(std::string_view text);

/// The number that the text begins with; 0 when there is none.
[[nodiscard]] long to_number(std::string_view text);

[[nodiscard]] bool is_ruc(std::string_view text);

[[nodiscard]] std::string to_base64(std::string_view bytes);

/// Empty when the text is not Base64.
[[nodiscard]] std::string from_base64(std::string_view text);

}  // namespace demonio::standin
