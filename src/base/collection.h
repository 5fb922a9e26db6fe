#pragma once

#include "base/stack.h"
#include "base/value.h"

namespace demonio {

/// Keys with their values, counted from 1 in the order in which they were added. Keys may repeat.
class collection {
public:
    void Init() { empty(); }
    /// Removes every entry.
    void empty() { vector_.empty(); }
    void add(Value clave, Value dato);

    /// The first entry whose key matches, or 0. A text key matches when it begins with `clave`; any other
    /// key must equal it.
    [[nodiscard]] int find(const Value& clave) const;
    /// The value of an entry. Throws std::out_of_range when there is no such entry.
    [[nodiscard]] Value item(int indice) const { return vector_.at(indice).dato; }

    /// The number of entries, and the number of slots, which grows as that of a `stack` does.
    [[nodiscard]] int tope() const { return vector_.tope(); }
    [[nodiscard]] int capacidad() const { return vector_.capacidad(); }

private:
    struct Entry {
        Value clave;
        Value dato;
    };

    stack<Entry> vector_;
};

}  // namespace demonio
