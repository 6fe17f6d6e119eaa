// The opening story in the real binary, headless.
#include <gtest/gtest.h>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

TEST(OpeningStoryRun, PicturesMoveAndAreNotBlank) {
    test::TempDir dir;
    std::filesystem::create_symlink(DataDir(), dir.path() / "data");
    const auto a = dir.path() / "a.png";
    const auto b = dir.path() / "b.png";
    const RunResult r =
        RunGame({"--headless", "--frames", "700", "--seed", "3", "--root", dir.path().string(),
                 "--screenshot", "300:" + a.string(), "--screenshot", "650:" + b.string()});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const RgbaImage first = ReadPng(a);
    const RgbaImage second = ReadPng(b);
    ASSERT_EQ(first.width, 1024);
    EXPECT_GT(NonBlankFraction(first), 0.5);
    EXPECT_GT(NonBlankFraction(second), 0.5);
    // The middle of the screen, where the story happens, changes between the two frames.
    int changed = 0;
    for (int y = 200; y < 600; ++y) {
        for (int x = 200; x < 824; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
            if (std::abs(first.pixels[i] - second.pixels[i]) > 24) ++changed;
        }
    }
    EXPECT_GT(changed, 5000);
}

}  // namespace
}  // namespace mf::e2e
