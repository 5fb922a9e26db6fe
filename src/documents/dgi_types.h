// What DGI's schemas admit of the values that an answer copies from what another company sent.
#pragma once

#include <cstdint>
#include <string_view>

namespace demonio {

/// IDRecEmiType, the number of an envelope or an answer: at most ten digits.
inline constexpr std::int64_t largest_dgi_id = 9'999'999'999;
/// The most CFEs that an envelope may hold, and an answer count.
inline constexpr int most_cfes_in_envelope = 250;

/// RUCType: twelve digits.
[[nodiscard]] bool is_dgi_ruc(std::string_view text);
/// CFEType: the number of a CFE kind, or of its contingency form.
[[nodiscard]] bool is_cfe_type(int number);
/// SerieType: one or two capital letters, or a digit from 1 to 9 and a letter.
[[nodiscard]] bool is_cfe_series(std::string_view text);
/// NroCFEType: 1 to 9,999,999.
[[nodiscard]] bool is_cfe_number(std::int64_t number);
/// FechaType, such as "2025-03-12", from October 2011 to 2050.
[[nodiscard]] bool is_dgi_date(std::string_view text);
/// FechaHoraType, such as "2025-03-12T10:00:00-03:00" or "2025-03-12T13:00:00.5Z", in the same years.
[[nodiscard]] bool is_dgi_moment(std::string_view text);

}  // namespace demonio
