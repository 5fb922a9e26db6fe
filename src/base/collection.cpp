/*
 * Appends keyed values to a stack and searches them from the oldest on, so a repeated key finds
 * its first entry.
 */
#include "base/collection.h"

namespace demonio {
namespace {

// The order of arguments matters: stored "ABC" matches sought "AB", but not the reverse.
bool matches(const Value& stored, const Value& sought) {
    const auto* text = std::get_if<std::string>(&stored);
    const auto* beginning = std::get_if<std::string>(&sought);
    return text != nullptr && beginning != nullptr ? text->starts_with(*beginning) : stored == sought;
}

}  // namespace

void collection::add(Value clave, Value dato) {
    vector_.push({std::move(clave), std::move(dato)});
}

int collection::find(const Value& clave) const {
    for (int indice = 1; indice <= tope(); ++indice) {
        if (matches(vector_.at(indice).clave, clave)) {
            return indice;
        }
    }
    return 0;
}

}  // namespace demonio
