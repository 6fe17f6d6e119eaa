/*
 * Reads a PNG's size from its header bytes and decodes or encodes whole 8-bit RGBA images through
 * libpng's simplified API. DecodePng first calls PngSize so the pixel buffer is sized from a
 * checked header, then DecodePngInto, which has libpng parse the same bytes again and refuses any
 * size other than the one asked for. EncodePngFile writes straight from an RgbaImage's pixel
 * vector.
 */
#include "platform/png_codec.h"

#include <png.h>

#include <cstring>
#include <utility>

namespace mf {

bool DecodePng(const std::uint8_t* data, std::size_t size, RgbaImage& out) {
    // Cleared first, so every failure leaves an empty image behind.
    out = RgbaImage{};
    int width = 0;
    int height = 0;
    if (!PngSize(data, size, width, height)) return false;
    // The width is widened before multiplying; at the 8192 limit this is 8192 * 8192 * 4 =
    // 268,435,456 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (!DecodePngInto(data, size, width, height, pixels.data())) return false;
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

bool PngSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature, then the header chunk: length, "IHDR", width, height
    if (data == nullptr || size < 24 || std::memcmp(data, kSignature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // Header layout: 8 signature bytes, a 4-byte length, "IHDR" at 12, width at 16 and height at
    // 20, hence the 24-byte minimum. Big-endian, so bytes 00 00 04 00 give 1024.
    auto be32 = [](const std::uint8_t* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    };
    const std::uint32_t w = be32(data + 16);
    const std::uint32_t h = be32(data + 20);
    // Refusing sizes above the limit also keeps the casts to int from going negative.
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool DecodePngInto(const std::uint8_t* data, std::size_t size, int width, int height,
                   std::uint8_t* out) {
    if (data == nullptr || out == nullptr || size < 8) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        png_image_free(&image);
        return false;
    }
    // libpng's own reading of the header must agree with the caller's size, or `out` could be
    // overrun.
    if (image.width != static_cast<png_uint_32>(width) ||
        image.height != static_cast<png_uint_32>(height)) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng convert other colour types, and a row stride of 0 means tightly
    // packed rows of width * 4 bytes.
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_finish_read(&image, nullptr, out, 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool EncodePngFile(const std::string& path, const RgbaImage& img) {
    // A pixel vector shorter than width * height * 4 is refused before libpng reads past it.
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < static_cast<std::size_t>(img.width) * img.height * 4)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, img.pixels.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace mf
