// Bytes as Base64 and hexadecimal, and text as Latin-1. Input that is not what it should be gives an empty
// text.
#pragma once

#include <string>
#include <string_view>

namespace demonio {

/// On one line.
[[nodiscard]] std::string cnvB64StrFromBytes(std::string_view bytes);
/// White space is passed over.
[[nodiscard]] std::string cnvBytesFromB64Str(std::string_view base64);
/// In upper case.
[[nodiscard]] std::string cnvHexStrFromBytes(std::string_view bytes);
[[nodiscard]] std::string cnvBytesFromHexStr(std::string_view hexadecimal);
[[nodiscard]] std::string cnvB64StrFromHexStr(std::string_view hexadecimal);
[[nodiscard]] std::string cnvHexStrFromB64Str(std::string_view base64);

[[nodiscard]] std::string ConvertUTF8(std::string_view latin1);
/// A character that Latin-1 cannot hold becomes "?".
[[nodiscard]] std::string ConvertLatin1(std::string_view utf8);

}  // namespace demonio
