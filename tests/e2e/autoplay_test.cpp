// The automated player on the shipped data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

// Without a stage named, the automated player goes through the story and the menus as a person
// would, into the stage select's first open stage, and plays it.
TEST(Autoplay, WithoutAStageItGoesThroughTheMenusIntoTheFirstOpenStage) {
    test::TempDir dir;
    std::filesystem::create_directory_symlink(DataDir(), dir.path() / "data");
    const std::filesystem::path trace = dir.path() / "trace.jsonl";
    const RunResult r = RunGame({"--headless", "--root", dir.path().string(), "--seed", "2",
                                 "--frames", "1500", "--autoplay", "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
    const std::string lines = test::ReadFile(trace);
    ASSERT_FALSE(lines.empty()) << "no stage was entered";
    EXPECT_NE(lines.find("\"stage\":\"stage1_normal\""), std::string::npos);
    // And it fights: by the end something was killed.
    const std::string last = lines.substr(lines.rfind('{'));
    EXPECT_EQ(last.find("\"kills\":0,"), std::string::npos) << last;
}

}  // namespace
}  // namespace mf::e2e
