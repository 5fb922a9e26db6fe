#pragma once

#include "platform/files.h"

namespace demonio {

/// Writes the QR code of `text` as a black-and-white BMP file with 3 pixels to a module, replacing any file
/// there. False when the text is empty or too long for a code, or the file was not written.
[[nodiscard]] bool xQRBitMap(Files& files, std::string_view text, std::string_view file);

}  // namespace demonio
