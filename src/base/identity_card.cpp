/*
 * Computes a weighted modulo-10 check digit, walking number and weights together from the right,
 * so digits beyond the seventh count nothing.
 */
#include "base/identity_card.h"

#include "base/text.h"

namespace demonio {

int pchdced(std::string_view text, std::int64_t number) {
    std::int64_t digits = number != 0 ? number : leading_integer(text);
    std::int64_t sum = 0;
    for (int weights = 2987634; digits > 0; digits /= 10, weights /= 10) {
        sum += (digits % 10) * (weights % 10);
    }
    // For 1234567 the sum is 148, which gives 2; the outer remainder turns 10 into 0.
    return static_cast<int>((10 - sum % 10) % 10);
}

}  // namespace demonio
