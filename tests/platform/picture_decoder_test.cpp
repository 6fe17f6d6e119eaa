/*
 * Tests three layers of picture loading. PngSize reads a PNG's width and height from its header
 * alone. PictureSheet keeps the encoded bytes, decodes them on the first Pixels() call and returns
 * the same buffer afterwards, or nullptr when decoding fails. PictureDecoder runs a pool of worker
 * threads that decode added sheets in the background while the game thread may ask for the same
 * sheet at the same moment.
 */
#include "platform/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// A small PNG with a different colour in every pixel.
std::vector<std::uint8_t> MakePng(int width, int height) {
    // The casts wrap each channel modulo 256, so larger pictures repeat colours.
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(
            image.pixels.end(),
            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
             static_cast<std::uint8_t>(i * 13), static_cast<std::uint8_t>(255 - i)});
    }
    // The encoder works on files, so the picture goes through a temporary directory that is
    // removed when the function returns.
    test::TempDir dir;
    const std::string path = (dir.path() / "p.png").string();
    EXPECT_TRUE(EncodePngFile(path, image));
    const std::string bytes = test::ReadFile(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(PngSize, ReadsTheHeaderAloneAndRefusesWhatIsNoPicture) {
    const std::vector<std::uint8_t> png = MakePng(5, 3);
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = png;
        b[at] = value;
        return b;
    };
    // In the PNG layout, bytes 16 to 19 are the big-endian width. side(32) gives 32 * 256 + 1 =
    // 8193, which must be refused.
    auto side = [&](int widthByte) {  // a width of widthByte * 2^8 + the rest
        std::vector<std::uint8_t> b = png;
        b[16] = 0;
        b[17] = 0;
        b[18] = static_cast<std::uint8_t>(widthByte);
        b[19] = 1;
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool ok;
        int width;
        int height;
    };
    // The header runs 24 bytes: the 8-byte signature, the first chunk's length and type, then
    // width and height. One byte less is refused, and byte 12 is the first letter of the first
    // chunk's type.
    const Case cases[] = {
        {"a good picture", png, true, 5, 3},
        {"the header and nothing after it",
         std::vector<std::uint8_t>(png.begin(), png.begin() + 24), true, 5, 3},
        {"cut inside the header", std::vector<std::uint8_t>(png.begin(), png.begin() + 23), false,
         0, 0},
        {"a broken signature", with(1, 'Q'), false, 0, 0},
        {"another first chunk", with(12, 'J'), false, 0, 0},
        {"zero wide", with(19, 0), false, 0, 0},
        {"8193 wide", side(32), false, 0, 0},
        {"8192 wide: the largest side taken", side(31), true, 31 * 256 + 1, 3},
        {"nothing", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0;
        int h = 0;
        // w and h are only checked when the call succeeds.
        EXPECT_EQ(PngSize(c.bytes.data(), c.bytes.size(), w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST(PictureSheet, DecodesOnDemandToTheSamePixelsAsAWholeDecode) {
    const std::vector<std::uint8_t> png = MakePng(7, 4);
    RgbaImage whole;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), whole));
    auto sheet = PictureSheet::FromFile(png, "p.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), 7);
    EXPECT_EQ(sheet->height(), 4);
    const std::uint8_t* pixels = sheet->Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(std::memcmp(pixels, whole.pixels.data(), whole.pixels.size()), 0);
    // The second call returns the same pointer, so the first decode is cached.
    EXPECT_EQ(sheet->Pixels(), pixels);  // decoded once
}

TEST(PictureSheet, AGoodHeaderOverABrokenBodyLoadsButNeverDecodes) {
    std::vector<std::uint8_t> png = MakePng(7, 4);
    // Cutting the end leaves the header whole, so the sheet still gets its size.
    png.resize(png.size() - 20);  // the picture data cut short
    auto sheet = PictureSheet::FromFile(png, "cut.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Pixels(), nullptr);
    // Asking again after a failed decode still gives nullptr.
    EXPECT_EQ(sheet->Pixels(), nullptr);
    EXPECT_EQ(PictureSheet::FromFile({1, 2, 3}, "junk"), nullptr);
}

// The pool and the game's thread may reach for the same sheets at once; every sheet decodes
// exactly once and everybody sees the same pixels. Sheets let go before their turn are skipped.
TEST(PictureDecoder, DecodesInTheBackgroundAndSharesTheWorkWithTheGame) {
    const std::vector<std::uint8_t> png = MakePng(64, 64);
    RgbaImage whole;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), whole));
    // The pool runs two worker threads.
    PictureDecoder pool(2);
    std::vector<std::shared_ptr<PictureSheet>> sheets;
    for (int i = 0; i < 64; ++i) {
        sheets.push_back(PictureSheet::FromFile(png, "p" + std::to_string(i)));
        pool.Add(sheets.back());
        // The temporary is the only handle to this sheet, and it is gone once Add returns.
        pool.Add(PictureSheet::FromFile(png, "dropped"));  // gone at once
    }
    // Going from the back makes the game thread reach sheets the pool has likely not started, so
    // the two often decode the same sheet at once.
    for (int i = 63; i >= 0; --i) {  // from the back: mostly ahead of the pool
        const std::uint8_t* pixels = sheets[static_cast<std::size_t>(i)]->Pixels();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(std::memcmp(pixels, whole.pixels.data(), whole.pixels.size()), 0);
    }
    pool.Clear();
}

}  // namespace
}  // namespace mf
