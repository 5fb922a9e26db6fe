#pragma once

#include <string>
#include <string_view>

namespace demonio {

/// Turns a password as the database stores it into the one to use, and back: it is its own inverse.
/// It keeps the length and maps printable non-blank ASCII onto itself; without a key it changes nothing.
/// This is obfuscation, not encryption. An installation whose other applications store passwords in a form
/// of their own replaces this one function.
[[nodiscard]] std::string xencripta(std::string_view key, std::string_view text);

}  // namespace demonio
