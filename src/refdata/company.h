// Facts about the company. Each lookup gives back what it was passed when it finds no row.
#pragma once

#include "platform/context.h"

namespace demonio {

/// The company's name, 40 characters.
[[nodiscard]] std::string pgetnemp(Context& context, std::string name = std::string(40, ' '));
/// The RUT of `branch` as stored when it has one, else the company's, trimmed.
[[nodiscard]] std::string pgetruc(Context& context, int branch = 0, std::string rut = {});
/// The accounting flag AuxGCI.
[[nodiscard]] std::string pconaux(Context& context, std::string flag = " ");
/// The day on which the company began to invoice electronically; empty when it is not recorded.
/// The Esc check is left to the caller.
[[nodiscard]] Date e_invoicing_start(Context& context);

}  // namespace demonio
