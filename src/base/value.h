#pragma once

#include <memory>
#include <string>
#include <variant>

#include "base/date.h"
#include "base/decimal.h"

namespace demonio {

/// What an `array` or a `collection` holds: nothing, yes or no, a number, a text, a date or any object.
using Value = std::variant<std::monostate, bool, Decimal, std::string, Date, std::shared_ptr<void>>;

}  // namespace demonio
