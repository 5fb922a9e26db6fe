/*
 * Small text helpers: lower case, leading numbers, the shape of a RUC, and Base64 through
 * OpenSSL's block functions.
 */
#include "standin/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <openssl/evp.h>

namespace demonio::standin {

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

long to_number(std::string_view text) {
    long number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Checks the shape alone: twelve digits, with no check digit worked out.
bool is_ruc(std::string_view text) {
    return text.size() == 12 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string to_base64(std::string_view bytes) {
    // Room for a last partial group and the NUL that EVP_EncodeBlock adds: 4 bytes get 9
    // characters, 8 of text and the NUL.
    std::string text(bytes.size() / 3 * 4 + 5, '\0');
    text.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    return text;
}

std::string from_base64(std::string_view text) {
    std::string packed(text);
    std::erase_if(packed, [](unsigned char c) { return std::isspace(c); });
    std::string bytes(packed.size(), '\0');
    const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
    // EVP_DecodeBlock counts padding as bytes: "QQ==" gives 3, and both tests match, leaving 1.
    // Its -1 for bad input ends as an empty result.
    const int padding = packed.ends_with("==") + packed.ends_with('=');
    bytes.resize(std::max(size - padding, 0));
    return bytes;
}

}  // namespace demonio::standin
