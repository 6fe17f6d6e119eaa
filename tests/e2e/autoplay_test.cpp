// The automated player on the shipped data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The shipped first stage on easy, played by the automated player and by nobody at all: good play
// clears it (its boss falls), doing nothing fails it within the first three minutes.
TEST(Autoplay, GoodPlayClearsTheFirstStageAndDoingNothingFailsIt) {
    struct Case {
        const char* who;
        bool autoplay;
        int status;
        const char* outcome;  // as the trace has it
        long latest;          // the stage frame by which it must be decided
    };
    const Case cases[] = {
        {"the automated player", true, 0, "\"outcome\":1,", 60 * 60 * 10},
        {"nobody", false, 3, "\"outcome\":2,", 60 * 60 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        test::TempDir dir;
        std::filesystem::create_directory_symlink(DataDir(), dir.path() / "data");
        const std::filesystem::path trace = dir.path() / "trace.jsonl";
        std::vector<std::string> args = {
            "--headless", "--root",  dir.path().string(), "--seed",  "1",           "--frames",
            "40000",      "--stage", "stage1_easy",       "--trace", trace.string()};
        if (c.autoplay) args.push_back("--autoplay");
        std::string out;
        const RunResult r = RunProgram(MF_GAME_BINARY, args, &out);
        ASSERT_EQ(r.exitCode, c.status) << out << r.errorOutput;

        const std::size_t at = out.find(" frames=");
        ASSERT_NE(at, std::string::npos) << out;
        const long decided = std::stol(out.substr(at + 8));
        EXPECT_LE(decided, c.latest) << out;

        // The frame the stage was decided in: a clear has no boss left standing.
        const std::string lines = test::ReadFile(trace);
        const std::size_t first = lines.find(c.outcome);
        ASSERT_NE(first, std::string::npos) << out;
        const std::size_t begin = lines.rfind('{', first);
        const std::string line = lines.substr(begin, lines.find('\n', first) - begin);
        EXPECT_NE(line.find("\"clock\":" + std::to_string(decided) + ","), std::string::npos)
            << line;
        if (c.autoplay) {
            EXPECT_NE(line.find("\"clearRule\":2,"), std::string::npos) << line;
            EXPECT_NE(line.find("\"bosses\":0,"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find("\"dead\":true"), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace mf::e2e
