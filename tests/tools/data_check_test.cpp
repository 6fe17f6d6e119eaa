#include "data_check.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf::datacheck {
namespace {

TEST(DataCheck, TheShippedDataIsClean) {
    const Report report = CheckDataTree(test::SourceDir());
    EXPECT_GT(report.filesChecked, 20);
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
}

TEST(DataCheck, BrokenDescriptionsAreReported) {
    test::TempDir dir;
    const auto& root = dir.path();
    // A grid whose cells do not fit, one without its picture, and a good one.
    test::WriteFile(root, "data\\graphic\\div\\big.txt",
                    test::CrLf({"#DATA", "4", "4", "1", "32", "32"}));
    test::WritePng(root, "data\\graphic\\div\\big.png", 64, 32);
    test::WriteFile(root, "data\\graphic\\div\\lost.txt",
                    test::CrLf({"#DATA", "1", "1", "1", "8", "8"}));
    test::WriteFile(root, "data\\graphic\\div\\fine.txt",
                    test::CrLf({"#DATA", "3", "2", "2", "8", "8"}));
    test::WritePng(root, "data\\graphic\\div\\fine.png", 16, 16);
    // An animation with a bad loop mode, 0 ticks and 3 directions.
    test::WriteFile(
        root, "data\\graphic\\animation\\a.txt",
        test::CrLf({"#DATA", "6", "6", "1", "4", "4", "0", "2", "#DIR_DATA", "3", "0"}));
    test::WritePng(root, "data\\graphic\\animation\\a.png", 24, 4);
    // Music without its description, and a file with bare LF line ends.
    const auto ogg = test::MakeOgg(test::SineWave(440, 0.2, 4410, 44100, 1), 1, 44100);
    test::WriteFile(root, "data\\audio\\bgm\\song.ogg", std::string(ogg.begin(), ogg.end()));
    test::WriteFile(root, "data\\graphic\\div\\unix.txt", "#DATA\n1\n1\n1\n8\n8\n");
    test::WriteFile(root, "data\\audio\\se\\noise.wav", "RIFF????WAVEjunk");
    test::WriteFile(root, "data\\graphic\\plain\\" + std::string(96, 'n') + ".png", "not a png");

    const Report report = CheckDataTree(root);
    auto has = [&](const std::string& needle) {
        return std::any_of(
            report.problems.begin(), report.problems.end(),
            [&](const std::string& p) { return p.find(needle) != std::string::npos; });
    };
    EXPECT_TRUE(has("big.txt: cells need 128 x 32"));
    EXPECT_TRUE(has("lost.txt: its picture lost.png is missing"));
    EXPECT_FALSE(has("fine"));
    EXPECT_TRUE(has("a.txt: ticks per frame"));
    EXPECT_TRUE(has("a.txt: loop mode 2"));
    EXPECT_TRUE(has("a.txt: direction count 3"));
    EXPECT_TRUE(has("song.ogg: has no description with a loop start"));
    EXPECT_TRUE(has("unix.txt: line 1 ends with a bare LF"));
    EXPECT_TRUE(has("noise.wav: not a playable WAV"));
    EXPECT_TRUE(has("longer than 95 characters"));
    EXPECT_TRUE(has("does not decode"));
}

}  // namespace
}  // namespace mf::datacheck
