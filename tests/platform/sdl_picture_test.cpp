// Pictures in the real backend, headless and painting every frame: a picture loaded twice shares
// one decode, and each load still draws on its own after the other is gone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/png_codec.h"
#include "platform/sdl/sdl_platform.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

class SdlPictureTest : public ::testing::Test {
  protected:
    SdlPictureTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Two cells side by side: red, then blue.
        RgbaImage sheet;
        sheet.width = 8;
        sheet.height = 4;
        sheet.pixels.resize(8 * 4 * 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* p = &sheet.pixels[static_cast<std::size_t>(y * 8 + x) * 4];
                p[0] = x < 4 ? 255 : 0;
                p[2] = x < 4 ? 0 : 255;
                p[3] = 255;
            }
        }
        fs::create_directories(dir.path() / "data");
        EncodePngFile((dir.path() / "data" / "sheet.png").string(), sheet);
        PlatformOptions o;
        o.root = dir.path();
        o.headless = true;
        o.paintEvery = 1;
        platform = std::make_unique<SdlPlatform>(o);
        started = platform->InitPlatform() == 0;
    }
    ~SdlPictureTest() override {
        if (started) platform->ShutdownPlatform();
    }

    // The frame's picture as a screenshot: the colour at (x, y).
    std::uint32_t PixelAfterPresent(int x, int y) {
        const fs::path shot = dir.path() / ("shot" + std::to_string(++shots) + ".png");
        platform->RequestScreenshot(shot);
        platform->Present();
        std::ifstream in(shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        RgbaImage image;
        if (!DecodePng(bytes.data(), bytes.size(), image)) return 0xDEADBEEF;
        const std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * image.width + x) * 4];
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }

    test::TempDir dir;
    std::unique_ptr<SdlPlatform> platform;
    bool started = false;
    int shots = 0;
};

TEST_F(SdlPictureTest, APictureLoadedTwiceDrawsFromEitherLoad) {
    if (!started) GTEST_SKIP() << "SDL would not start: " << SDL_GetError();
    const auto whole = platform->LoadImage("data\\sheet.png");
    ImageHandle cells[2] = {kImageLoadFailed, kImageLoadFailed};
    ASSERT_EQ(platform->LoadImageGrid("data\\sheet.png", 2, 2, 1, 4, 4, cells), 0);
    const auto again = platform->LoadImage("data\\SHEET.png");
    ASSERT_GE(Number(whole), 0);
    ASSERT_GE(Number(again), 0);

    // The first load drawn, then let go: the others still draw their own parts.
    platform->DrawImage(0, 0, whole, false);
    EXPECT_EQ(PixelAfterPresent(6, 1), 0x0000FFu);
    ASSERT_EQ(platform->DeleteImage(whole), 0);
    platform->DrawImage(0, 0, cells[1], false);
    EXPECT_EQ(PixelAfterPresent(1, 1), 0x0000FFu);
    platform->DrawImage(0, 0, cells[0], false);
    EXPECT_EQ(PixelAfterPresent(1, 1), 0xFF0000u);
    platform->DrawImage(0, 0, again, false);
    EXPECT_EQ(PixelAfterPresent(5, 1), 0x0000FFu);

    // Everything let go, the file is read anew.
    platform->DeleteAllImages();
    const auto fresh = platform->LoadImage("data\\sheet.png");
    ASSERT_GE(Number(fresh), 0);
    platform->DrawImage(0, 0, fresh, false);
    EXPECT_EQ(PixelAfterPresent(2, 2), 0xFF0000u);
}

}  // namespace
}  // namespace mf
