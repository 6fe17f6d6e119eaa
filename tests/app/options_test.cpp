/*
 * Tests ParseCommandLine through Parse, which puts a program name before the given arguments and
 * passes a fixed executable directory. Good command lines are checked by letting each case's
 * lambda edit a default CommandLine, whose root is that directory, and comparing it field by field
 * with the parsed one. Bad ones must fail with a non-empty, single-line error that names the
 * culprit. The fixture writes good and malformed input scripts into a fresh temporary directory,
 * so the flags that check files on disk get real paths.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// Where the root points when --root is not given; every good case expects it in its defaults.
constexpr const char* kExeDir = "/opt/marrowfen";

bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // argv holds pointers into args, which outlive the call, and the count passed as argc includes
    // the program name in argv[0], as a C main would receive it.
    std::vector<const char*> argv = {"marrowfen"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), kExeDir, out, error);
}

// Compares field by field so a failure names the field that differs.
void ExpectSameCommandLine(const CommandLine& got, const CommandLine& want) {
    EXPECT_EQ(got.help, want.help);
    EXPECT_EQ(got.seedGiven, want.seedGiven);
    EXPECT_EQ(got.stage, want.stage);
    EXPECT_EQ(got.laps, want.laps);
    EXPECT_EQ(got.autoplay, want.autoplay);
    EXPECT_EQ(got.rootGiven, want.rootGiven);
    const PlatformOptions& g = got.platform;
    const PlatformOptions& w = want.platform;
    EXPECT_EQ(g.root.string(), w.root.string());
    EXPECT_EQ(g.headless, w.headless);
    EXPECT_EQ(g.paintEvery, w.paintEvery);
    EXPECT_EQ(g.frameLimit, w.frameLimit);
    EXPECT_EQ(g.screenshots, w.screenshots);
    EXPECT_EQ(g.scriptedInput, w.scriptedInput);
    EXPECT_EQ(g.seed, w.seed);
    EXPECT_EQ(g.recordAudioPath, w.recordAudioPath);
    EXPECT_EQ(g.recordInputPath, w.recordInputPath);
    // The sizes are asserted before the loop, so a short list stops the test instead of being
    // indexed past its end.
    ASSERT_EQ(g.inputEvents.size(), w.inputEvents.size());
    for (std::size_t i = 0; i < g.inputEvents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.inputEvents[i].frame, w.inputEvents[i].frame);
        EXPECT_EQ(g.inputEvents[i].kind, w.inputEvents[i].kind);
        EXPECT_EQ(g.inputEvents[i].a, w.inputEvents[i].a);
        EXPECT_EQ(g.inputEvents[i].b, w.inputEvents[i].b);
    }
}

// Paths the flags check on disk: a directory, an input script, a malformed one and a missing
// file, all below a fresh temporary directory.
class CommandLineTest : public testing::Test {
  protected:
    CommandLineTest() {
        test::WriteFile(dir.path(), "script.txt",
                        "10 mouse 5 6\n"
                        "# frames need not come in order\n"
                        "3 keydown escape\n");
        test::WriteFile(dir.path(), "empty.txt", "");
        test::WriteFile(dir.path(), "broken.txt", "1 mouse 0 0\n2 jump\n");
        test::WriteFile(dir.path(), "brokenCrLf.txt", "1 mouse 0 0\r\n2 keydown nokey\r\n");
    }
    std::string At(const std::string& name) const { return (dir.path() / name).string(); }

    test::TempDir dir;
};

TEST_F(CommandLineTest, GoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(CommandLine&)> expect;  // applied to the defaults
    };
    const std::string shot = At("shot.png");
    const std::string wav = At("run.wav");
    // Each lambda sets only what its flags change. --frames takes 1 up to INT_MAX, --root accepts
    // an existing directory and marks rootGiven, and --stage takes a name or a comma-separated
    // list of names.
    const Case cases[] = {
        {{}, [](CommandLine&) {}},
        {{"--help"}, [](CommandLine& c) { c.help = true; }},
        {{"-h"}, [](CommandLine& c) { c.help = true; }},
        {{"--headless"}, [](CommandLine& c) { c.platform.headless = true; }},
        {{"--frames", "30"}, [](CommandLine& c) { c.platform.frameLimit = 30; }},
        {{"--frames=30"}, [](CommandLine& c) { c.platform.frameLimit = 30; }},
        {{"--frames", "1"}, [](CommandLine& c) { c.platform.frameLimit = 1; }},
        {{"--frames", "2147483647"}, [](CommandLine& c) { c.platform.frameLimit = INT_MAX; }},
        {{"--screenshot", "5:" + shot},
         [&](CommandLine& c) {
             // A screenshot is kept as the frame before the colon and the path after it, exactly
             // as given.
             c.platform.screenshots = {{5, shot}};
         }},
        // Only the first '=' ends the flag's name.
        {{"--screenshot=5:" + At("a=b.png")},
         [&](CommandLine& c) {
             c.platform.screenshots = {{5, At("a=b.png")}};
         }},
        // Repeatable, kept in the order given; a bare file name lands in the working directory.
        {{"--screenshot", "9:" + shot, "--screenshot", "2:shot.png"},
         [&](CommandLine& c) {
             c.platform.screenshots = {{9, shot}, {2, "shot.png"}};
         }},
        // Only the first colon separates the frame from the path.
        {{"--screenshot", "4:" + At("a:b.png")},
         [&](CommandLine& c) {
             c.platform.screenshots = {{4, At("a:b.png")}};
         }},
        {{"--input", At("script.txt")},
         [](CommandLine& c) {
             c.platform.scriptedInput = true;
             // The events come out sorted by frame, 3 before 10, though the file lists frame 10
             // first; the # line adds no event.
             c.platform.inputEvents = {{3, InputEventKind::KeyDown, kKeyEscape, 0},
                                       {10, InputEventKind::Mouse, 5, 6}};
         }},
        // An empty script still takes the devices away: the run sees no input at all.
        {{"--input=" + At("empty.txt")}, [](CommandLine& c) { c.platform.scriptedInput = true; }},
        {{"--seed", "0"},
         [](CommandLine& c) {
             // seedGiven marks a seed taken from the command line, even 0, apart from the default.
             c.platform.seed = 0;
             c.seedGiven = true;
         }},
        {{"--seed", "4294967295"},
         [](CommandLine& c) {
             c.platform.seed = 4294967295u;
             c.seedGiven = true;
         }},
        {{"--root", dir.path().string()},
         [&](CommandLine& c) {
             c.platform.root = dir.path();
             c.rootGiven = true;
         }},
        {{"--headless", "--record-audio", wav},
         [&](CommandLine& c) {
             c.platform.headless = true;
             c.platform.recordAudioPath = wav;
         }},
        {{"--trace", At("trace.jsonl")}, [&](CommandLine& c) { c.tracePath = At("trace.jsonl"); }},
        {{"--record-input", At("run.txt")},
         [&](CommandLine& c) { c.platform.recordInputPath = At("run.txt"); }},
        {{"--stage", "stage2_hard"}, [](CommandLine& c) { c.stage = "stage2_hard"; }},
        {{"--stage=my-Own_stage7"}, [](CommandLine& c) { c.stage = "my-Own_stage7"; }},
        {{"--headless", "--paint", "20"},
         [](CommandLine& c) {
             c.platform.headless = true;
             c.platform.paintEvery = 20;
         }},
        {{"--stage", "stage1_easy,stage2_hard", "--laps", "0"},
         [](CommandLine& c) {
             c.stage = "stage1_easy,stage2_hard";
             c.laps = 0;
         }},
        // The automated player speaks through scripted input.
        {{"--autoplay", "--stage", "stage1_easy"},
         [](CommandLine& c) {
             c.autoplay = true;
             c.stage = "stage1_easy";
             // --autoplay alone turns on scriptedInput, since the automated player drives the run
             // through scripted input.
             c.platform.scriptedInput = true;
         }},
        // --headless is checked once every flag is read, so it may come last.
        {{"--record-audio=" + wav, "--frames", "7", "--headless"},
         [&](CommandLine& c) {
             c.platform.headless = true;
             c.platform.recordAudioPath = wav;
             c.platform.frameLimit = 7;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The expected value starts from the defaults with the executable directory as root, then
        // the case's lambda edits it.
        CommandLine want;
        want.platform.root = kExeDir;
        c.expect(want);
        CommandLine got;
        std::string error;
        // ASSERT ends the whole loop at the first failing case, with the parser's error as its
        // message.
        ASSERT_TRUE(Parse(c.args, got, error)) << error;
        ExpectSameCommandLine(got, want);
    }
}

// Numbers must be whole decimal strings in range: --frames rejects 0, negatives, words, trailing
// characters, an empty value after '=' and INT_MAX + 1, and --seed rejects -1, 4294967296 and hex.
// A switch given '=value' fails, and so does a flag that needs a value but comes last.
TEST_F(CommandLineTest, BadCommandLinesSayWhatIsWrongInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;  // the error names the culprit
    };
    const std::string shot = At("shot.png");
    // --screenshot needs a positive frame, a colon and a path in an existing directory.
    // --record-audio needs --headless, --paint needs --headless and a positive count, and --laps
    // needs --stage and a count of 0 or more. --autoplay refuses --input, and stage names may not
    // hold separators, spaces or empty list pieces.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"frames"}, "frames"},
        {{"-x"}, "-x"},
        {{"--headless=yes"}, "--headless"},
        {{"--help=1"}, "--help"},
        {{"--frames"}, "--frames"},
        {{"--headless", "--seed"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "-3"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "12x"}, "12x"},
        {{"--frames="}, "--frames"},
        {{"--frames", "2147483648"}, "2147483648"},
        {{"--frames", "99999999999999999999"}, "99999999999999999999"},
        // The next flag is taken as the value, not skipped.
        {{"--frames", "--headless"}, "--headless"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "4294967296"}, "4294967296"},
        {{"--seed", "0x10"}, "0x10"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", shot}, shot},
        {{"--screenshot", "x:" + shot}, "--screenshot"},
        {{"--screenshot", "0:" + shot}, "--screenshot"},
        {{"--screenshot", ":" + shot}, "--screenshot"},
        {{"--screenshot", "5:"}, "--screenshot"},
        {{"--screenshot", "5:" + At("no/such/dir/shot.png")}, At("no/such/dir/shot.png")},
        {{"--input"}, "--input"},
        {{"--input", At("missing.txt")}, At("missing.txt")},
        {{"--input", At("broken.txt")}, "line 2"},
        {{"--input", At("brokenCrLf.txt")}, "line 2"},            // the error stays one line
        {{"--input", dir.path().string()}, dir.path().string()},  // a directory is no script
        {{"--root"}, "--root"},
        {{"--root", At("missing")}, At("missing")},
        {{"--root", At("script.txt")}, At("script.txt")},
        {{"--record-audio"}, "--record-audio"},
        {{"--record-audio", At("run.wav")}, "--headless"},
        {{"--headless", "--record-audio", At("no/such/run.wav")}, At("no/such/run.wav")},
        {{"--record-input"}, "--record-input"},
        {{"--record-input", At("no/such/run.txt")}, At("no/such/run.txt")},
        {{"--trace"}, "--trace"},
        {{"--trace", At("no/such/trace.jsonl")}, At("no/such/trace.jsonl")},
        {{"--stage"}, "--stage"},
        {{"--stage", ""}, "--stage"},
        {{"--stage", "../stage1_easy"}, "../stage1_easy"},  // a name, never a path
        {{"--stage", "a\\b"}, "--stage"},
        {{"--stage", "stage 1"}, "stage 1"},
        {{"--stage", std::string(96, 's')}, "--stage"},
        {{"--stage", "stage1_easy,"}, "--stage"},  // every piece of a list is a name
        {{"--stage", ",stage1_easy"}, "--stage"},
        {{"--stage", "stage1_easy,../x"}, "../x"},
        {{"--laps", "2"}, "--laps goes with --stage"},
        {{"--paint", "1"}, "--paint works with --headless only"},
        {{"--headless", "--paint"}, "--paint"},
        {{"--headless", "--paint", "0"}, "--paint"},
        {{"--stage", "s", "--laps", "-1"}, "--laps"},
        {{"--stage", "s", "--laps", "x"}, "--laps"},
        {{"--autoplay=1"}, "--autoplay"},
        {{"--autoplay", "--input", At("script.txt")}, "--autoplay"},
        // A good flag before or after a bad one does not rescue it.
        {{"--headless", "--frames", "5", "--bogus"}, "--bogus"},
        {{"--help", "--frames", "0"}, "--frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CommandLine got;
        std::string error;
        // The error is checked three ways: it is present, it holds no CR or LF so it prints as one
        // line, and it contains the flag, value or path at fault.
        EXPECT_FALSE(Parse(c.args, got, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace mf
