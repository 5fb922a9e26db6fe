#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace demonio {

/// A stack whose storage grows and shrinks in steps of `paso` slots. Item 1 is the bottom.
template <typename Item>
class stack {
public:
    static constexpr int paso = 10;

    void Init() { empty(); }
    /// Removes every item; `isempty` is the question.
    void empty() {
        vector_ = std::vector<Item>(paso);
        tope_ = 0;
    }
    [[nodiscard]] bool isempty() const { return tope_ == 0; }

    void push(Item item) {
        if (capacidad() == tope_) {
            vector_.resize(capacidad() + paso);
        }
        vector_[tope_++] = std::move(item);
    }

    /// Throws std::out_of_range when the stack is empty.
    Item pop() {
        if (isempty()) {
            throw std::out_of_range("La pila está vacía");
        }
        Item top = std::exchange(vector_[--tope_], Item());
        if (capacidad() > paso && capacidad() - tope_ >= paso) {
            vector_.resize(capacidad() - paso);
        }
        return top;
    }

    /// Throws std::out_of_range unless `position` is from 1 to `tope`.
    [[nodiscard]] const Item& at(int position) const {
        if (position < 1 || position > tope_) {
            throw std::out_of_range("No existe el elemento " + std::to_string(position));
        }
        return vector_[position - 1];
    }

    /// The number of items, and the number of slots.
    [[nodiscard]] int tope() const { return tope_; }
    [[nodiscard]] int capacidad() const { return static_cast<int>(vector_.size()); }

private:
    std::vector<Item> vector_ = std::vector<Item>(paso);
    int tope_ = 0;
};

}  // namespace demonio
