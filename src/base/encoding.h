// Conversions at the edges of the program. Text is UTF-8 in memory.
#pragma once

#include <string>
#include <string_view>

namespace demonio {

[[nodiscard]] bool is_utf8(std::string_view bytes);

/// The characters of `text`. A byte that is no part of valid UTF-8 is read as Latin-1, so nothing fails.
[[nodiscard]] std::u32string code_points(std::string_view text);
void append_utf8(std::string& text, char32_t character);

[[nodiscard]] std::string latin1_to_utf8(std::string_view latin1);
/// A character that Latin-1 cannot hold becomes "?".
[[nodiscard]] std::string utf8_to_latin1(std::string_view text);
/// `bytes` as they are when they are valid UTF-8, else read as Latin-1.
[[nodiscard]] std::string as_utf8(std::string bytes);

/// The characters of the bytes 128 to 255 in the code page of Western Windows.
inline constexpr std::u32string_view windows_1252 =
    U"€?‚ƒ„…†‡ˆ‰Š‹Œ?Ž??‘’“”•–—˜™š›œ?žŸ"
    U"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
    U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
    U"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";
/// `text`, still in UTF-8, with "?" for each character that this code page lacks.
[[nodiscard]] std::string within_windows_1252(std::string_view text);

[[nodiscard]] std::u16string utf8_to_utf16(std::string_view text);
[[nodiscard]] std::string utf16_to_utf8(std::u16string_view text);

}  // namespace demonio
