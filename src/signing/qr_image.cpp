/*
 * Turns a text into a QR code with libqrencode and lays it out in memory as a BMP file of one bit
 * a pixel, which is then written in one go. Scale and margin are applied while each pixel is
 * looked up, so no enlarged copy of the code is made.
 */
#include "signing/qr_image.h"

#include <memory>

#include <qrencode.h>

namespace demonio {
namespace {

constexpr int module_pixels = 3;
constexpr int margin_modules = 4;  // the quiet zone that readers need

bool is_dark(const QRcode& code, int x, int y) {
    // With 3 pixels to a module and a margin of 4, pixels 0 to 11 give a negative column and pixel
    // 12 gives column 0.
    const int column = x / module_pixels - margin_modules;
    const int row = y / module_pixels - margin_modules;
    // libqrencode keeps the colour in the lowest bit of each module's byte; the other bits
    // describe its role. Whatever lies outside the code counts as light, including the filling at
    // the end of a row.
    return column >= 0 && column < code.width && row >= 0 && row < code.width &&
           (code.data[row * code.width + column] & 1U) != 0;
}

/// One bit a pixel, the bottom row first, and each row filled to a multiple of four bytes.
std::string pixel_rows(const QRcode& code, int side) {
    std::string rows;
    for (int y = side - 1; y >= 0; --y) {
        // A code 21 modules wide has a side of 87 pixels, so the loop runs on to 96 and gives 12
        // bytes a row.
        for (int x = 0; x < side || x % 32 != 0; x += 8) {
            unsigned byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Dark is 0 because black comes first in the palette that `bitmap` writes.
                byte = byte << 1U | (is_dark(code, x + bit, y) ? 0U : 1U);
            }
            rows += static_cast<char>(byte);
        }
    }
    return rows;
}

std::string little_endian(std::initializer_list<std::size_t> numbers, unsigned bytes_each = 4) {
    std::string bytes;
    for (const std::size_t number : numbers) {
        for (unsigned i = 0; i < bytes_each; ++i) {
            bytes += static_cast<char>(number >> (8 * i));
        }
    }
    return bytes;
}

std::string bitmap(const QRcode& code) {
    constexpr std::size_t file_header_size = 14;
    constexpr std::size_t info_header_size = 40;
    constexpr std::size_t planes = 1;
    constexpr std::size_t bits_a_pixel = 1;
    constexpr std::size_t uncompressed = 0;
    constexpr std::size_t pixels_a_metre = 3780;
    constexpr std::size_t colours = 2;

    const std::size_t side = (code.width + 2 * margin_modules) * module_pixels;
    const std::string pixels = pixel_rows(code, static_cast<int>(side));
    const std::string palette = little_endian({0x000000, 0xFFFFFF});
    // The pixels start at 14 + 40 + 8 = 62. With a side of 87, the file has 62 + 87 * 12 = 1106
    // bytes.
    const std::size_t pixels_at = file_header_size + info_header_size + palette.size();
    return "BM" + little_endian({pixels_at + pixels.size(), 0, pixels_at}) +
           little_endian({info_header_size, side, side}) + little_endian({planes, bits_a_pixel}, 2) +
           little_endian({uncompressed, pixels.size(), pixels_a_metre, pixels_a_metre, colours, colours}) +
           palette + pixels;
}

}  // namespace

bool xQRBitMap(Files& files, std::string_view text, std::string_view file) {
    // The copy supplies the closing zero that the library needs, so the text counts only up to its
    // first zero byte. Version 0 lets the library take the smallest size that fits.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(std::string(text).c_str(), 0, QR_ECLEVEL_M), QRcode_free);
    return code && files.write(file, bitmap(*code));
}

}  // namespace demonio
