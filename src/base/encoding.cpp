/*
 * Converts text between UTF-8, UTF-16 and Latin-1, mostly by way of code points. `decode_first`
 * does the UTF-8 decoding and reports a malformed byte as one character of the same value, so the
 * conversions go on past bad input and move ahead at least one byte each time. `is_utf8` alone
 * treats such a byte as a failure, and `as_utf8` uses that to tell the two encodings apart.
 */
#include "base/encoding.h"

#include <array>

namespace demonio {
namespace {

constexpr char32_t high_surrogates = 0xD800;
constexpr char32_t low_surrogates = 0xDC00;
constexpr char32_t beyond_surrogates = 0xE000;
constexpr char32_t beyond_basic_plane = 0x10000;

struct Decoded {
    char32_t character;
    std::size_t bytes;
    bool valid;
};

// `text` must not be empty.
Decoded decode_first(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    const Decoded stray{lead, 1, false};
    const std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Bytes 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms,
    // and those above 0xF4 would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4 || text.size() < bytes) {
        return stray;
    }
    // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t character = lead & (0x7FU >> bytes);
    for (const char byte : text.substr(1, bytes - 1)) {
        if ((byte & 0xC0) != 0x80) {
            return stray;
        }
        character = (character << 6U) | (byte & 0x3F);
    }
    // Indexed by the number of bytes: a character below its entry was written longer than
    // necessary, which UTF-8 forbids.
    constexpr std::array<char32_t, 5> lowest{0, 0, 0x80, 0x800, beyond_basic_plane};
    const bool surrogate = character >= high_surrogates && character < beyond_surrogates;
    if (character < lowest.at(bytes) || character > 0x10FFFF || surrogate) {
        return stray;
    }
    return {character, bytes, true};
}

}  // namespace

bool is_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if ((bytes[at] & 0x80) == 0) {
            ++at;
            continue;
        }
        const Decoded first = decode_first(bytes.substr(at));
        if (!first.valid) {
            return false;
        }
        at += first.bytes;
    }
    return true;
}

std::u32string code_points(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    while (!text.empty()) {
        const Decoded first = decode_first(text);
        characters += first.character;
        text.remove_prefix(first.bytes);
    }
    return characters;
}

void append_utf8(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    unsigned following = character < 0x800 ? 1 : character < beyond_basic_plane ? 2 : 3;
    // The shift puts the length marker in the low byte, and the cast drops the rest. For U+00E9
    // one byte follows: 0xC0 | 3 gives 0xC3, then 0x80 | 0x29 gives 0xA9.
    text += static_cast<char>((0xFF80U >> following) | (character >> (6 * following)));
    while (following-- > 0) {
        text += static_cast<char>(0x80U | ((character >> (6 * following)) & 0x3FU));
    }
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    for (const char byte : latin1) {
        // `char` may be signed; without the cast, 0xE9 could become a huge code point.
        append_utf8(text, static_cast<unsigned char>(byte));
    }
    return text;
}

std::string utf8_to_latin1(std::string_view text) {
    std::string latin1;
    latin1.reserve(text.size());
    for (const char32_t character : code_points(text)) {
        latin1 += character <= 0xFF ? static_cast<char>(character) : '?';
    }
    return latin1;
}

std::string as_utf8(std::string bytes) {
    // Latin-1 bytes that happen to form valid UTF-8 are left as they are.
    return is_utf8(bytes) ? std::move(bytes) : latin1_to_utf8(bytes);
}

std::string within_windows_1252(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char32_t character : code_points(text)) {
        const bool held = character < 0x80 || windows_1252.find(character) != std::u32string_view::npos;
        // The result is still UTF-8; only the choice of characters is limited.
        append_utf8(result, held ? character : U'?');
    }
    return result;
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (const char32_t character : code_points(text)) {
        if (character < beyond_basic_plane) {
            units += static_cast<char16_t>(character);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose upper ten bits are 0x3D and lower ten 0x200,
            // giving 0xD83D and 0xDE00.
            units += static_cast<char16_t>(high_surrogates + ((character - beyond_basic_plane) >> 10U));
            units += static_cast<char16_t>(low_surrogates + (character & 0x3FFU));
        }
    }
    return units;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t character = text[at];
        if (character >= high_surrogates && character < beyond_surrogates) {
            // At the end of the text, 0 stands in as a unit that cannot complete a pair, so a lone
            // surrogate becomes "?".
            const char32_t next = at + 1 < text.size() ? text[at + 1] : 0;
            if (character < low_surrogates && next >= low_surrogates && next < beyond_surrogates) {
                character = beyond_basic_plane + ((character & 0x3FFU) << 10U) + (next & 0x3FFU);
                ++at;
            } else {
                character = U'?';
            }
        }
        append_utf8(result, character);
    }
    return result;
}

}  // namespace demonio
