#include "base/stored_password.h"

#include <cstdint>

namespace demonio {

std::string xencripta(std::string_view key, std::string_view text) {
    constexpr unsigned alphabet = '~' - '!' + 1;
    std::uint64_t hash = 0xCBF29CE484222325;  // FNV-1a, fed with the key once more for every character
    std::string result(text);
    for (char& character : result) {
        if (key.empty() || character < '!' || character > '~') {
            continue;
        }
        for (const char byte : key) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3;
        }
        // A reflection of the alphabet about a point that the key chooses undoes itself.
        const auto point = static_cast<unsigned>((hash >> 32U) % alphabet);
        character = static_cast<char>('!' + (point + alphabet - (character - '!')) % alphabet);
    }
    return result;
}

}  // namespace demonio
