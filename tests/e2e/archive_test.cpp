// The game played from its packed data alone.
#include <gtest/gtest.h>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

// Plays the same seed and frame count twice, once from a root that reaches the loose data through
// a symlink and once from a root holding only the packed archive, then compares the saved
// screenshots pixel for pixel.
TEST(ArchivePlay, PicturesFromTheArchiveAloneMatchTheLooseFiles) {
    test::TempDir loose;
    test::TempDir packed;
    std::filesystem::create_symlink(DataDir(), loose.path() / "data");
    const std::string pack = std::string(MF_QDTPACK_BINARY) + " pack " + DataDir().string() + " " +
                             (packed.path() / "data.qdt").string() + " > /dev/null";
    // The packer's output is thrown away; only its exit status decides whether there is an archive
    // to play.
    ASSERT_EQ(std::system(pack.c_str()), 0);
    ASSERT_FALSE(std::filesystem::exists(packed.path() / "data"));  // nothing loose to fall back on

    const std::vector<int> frames = {2, 30, 200, 400};
    for (const auto* dir : {&loose, &packed}) {
        std::vector<std::string> args = {"--headless", "--frames",          "420", "--seed", "9",
                                         "--root",     dir->path().string()};
        for (int f : frames) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(f) + ":" +
                           (dir->path() / (std::to_string(f) + ".png")).string());
        }
        const RunResult r = RunGame(args);
        ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    }
    for (int f : frames) {
        const std::string name = std::to_string(f) + ".png";
        const RgbaImage a = ReadPng(loose.path() / name);
        const RgbaImage b = ReadPng(packed.path() / name);
        // A width of 1024 shows the loose run really produced a picture, so equal pixels mean
        // something.
        ASSERT_EQ(a.width, 1024) << name;
        EXPECT_TRUE(a.pixels == b.pixels) << name;
    }
}

}  // namespace
}  // namespace mf::e2e
