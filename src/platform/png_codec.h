// PNG decoding and encoding on libpng's simplified API: whole images in memory as 8-bit RGBA
// with straight alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mf {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, row by row, R G B A
};

// Pictures larger than this on either side are refused: no shipped picture is close, and a
// hostile header must not make us allocate gigabytes.
constexpr int kMaxImageSide = 8192;

bool DecodePng(const std::uint8_t* data, std::size_t size, RgbaImage& out);
// The picture's size from its signature and header chunk alone (nothing is decoded); false for
// anything that is not a PNG or is larger than kMaxImageSide.
bool PngSize(const std::uint8_t* data, std::size_t size, int& width, int& height);
// Decodes a PNG of the given size into `out` (width * height * 4 bytes, nothing read before it
// is written); false when the file does not decode to exactly that size.
bool DecodePngInto(const std::uint8_t* data, std::size_t size, int width, int height,
                   std::uint8_t* out);
bool EncodePngFile(const std::string& path, const RgbaImage& image);

}  // namespace mf
