#include "platform/sql.h"

#include <algorithm>
#include <stdexcept>

#include "base/text.h"

namespace demonio {

const std::string& Row::text(std::string_view column) const {
    const auto same_letter = [](char a, char b) { return (a | 0x20) == (b | 0x20); };
    for (std::size_t i = 0; i < names_->size(); ++i) {
        const std::string& name = (*names_)[i];
        if (std::equal(name.begin(), name.end(), column.begin(), column.end(), same_letter)) {
            return values_[i];
        }
    }
    throw std::logic_error("The statement has no column " + std::string(column));
}

std::int64_t Row::big_integer(std::string_view column) const {
    return leading_integer(text(column));
}

Decimal Row::decimal(std::string_view column) const {
    return Decimal::parse(text(column));
}

DateTime Row::date_time(std::string_view column) const {
    const DateTime moment = pgetisotime(text(column));
    return moment.date == stored_empty_date() ? DateTime{} : moment;
}

}  // namespace demonio
