/*
 * Converts between bytes, Base64 and hexadecimal, and between Latin-1 and UTF-8. OpenSSL does the
 * Base64 work. The direct conversions between Base64 and hexadecimal pass through bytes, so the
 * empty result of bad input carries through them.
 */
#include "signing/conversions.h"

#include <charconv>

#include <openssl/evp.h>

#include "base/encoding.h"
#include "signing/openssl_handles.h"

namespace demonio {

std::string cnvB64StrFromBytes(std::string_view bytes) {
    // Every 3 bytes, or part of 3, become 4 characters, and EVP_EncodeBlock adds a null: 5 bytes
    // need 7 / 3 * 4 + 1 = 9. The length it returns leaves out the null, so the text ends with 8.
    std::string base64((bytes.size() + 2) / 3 * 4 + 1, '\0');
    base64.resize(EVP_EncodeBlock(bytes_of(base64), bytes_of(bytes), static_cast<int>(bytes.size())));
    return base64;
}

std::string cnvBytesFromB64Str(std::string_view base64) {
    const Owned<EVP_ENCODE_CTX, EVP_ENCODE_CTX_free> decoder(EVP_ENCODE_CTX_new());
    if (!decoder) {
        return {};
    }
    // Decoding turns 4 characters into at most 3 bytes, so the input size is room enough.
    std::string bytes(base64.size(), '\0');
    int size = 0;
    int rest = 0;
    EVP_DecodeInit(decoder.get());
    // Only a negative result is an error; EVP_DecodeUpdate also returns 0, when it has reached the
    // end of the data.
    if (EVP_DecodeUpdate(decoder.get(), bytes_of(bytes), &size, bytes_of(base64),
                         static_cast<int>(base64.size())) < 0 ||
        EVP_DecodeFinal(decoder.get(), bytes_of(bytes) + size, &rest) < 0) {
        return {};
    }
    bytes.resize(size + rest);
    return bytes;
}

std::string cnvHexStrFromBytes(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hexadecimal;
    // The byte must be unsigned, or values from 128 up would give negative indexes. 175 gives
    // digits 10 and 15, "AF".
    for (const unsigned char byte : bytes) {
        hexadecimal += {digits[byte / 16], digits[byte % 16]};
    }
    return hexadecimal;
}

std::string cnvBytesFromHexStr(std::string_view hexadecimal) {
    std::string bytes;
    for (; hexadecimal.size() >= 2; hexadecimal.remove_prefix(2)) {
        const char* const end = hexadecimal.data() + 2;
        unsigned char byte = 0;
        if (std::from_chars(hexadecimal.data(), end, byte, 16).ptr != end) {
            break;
        }
        bytes += static_cast<char>(byte);
    }
    // Anything left over means bad input: "4G" stops the loop at the "G", and "ABC" leaves its odd
    // "C". Both give an empty text and not the bytes read so far.
    return hexadecimal.empty() ? bytes : "";
}

std::string cnvB64StrFromHexStr(std::string_view hexadecimal) {
    return cnvB64StrFromBytes(cnvBytesFromHexStr(hexadecimal));
}

std::string cnvHexStrFromB64Str(std::string_view base64) {
    return cnvHexStrFromBytes(cnvBytesFromB64Str(base64));
}

std::string ConvertUTF8(std::string_view latin1) {
    return latin1_to_utf8(latin1);
}

std::string ConvertLatin1(std::string_view utf8) {
    return is_utf8(utf8) ? utf8_to_latin1(utf8) : "";
}

}  // namespace demonio
