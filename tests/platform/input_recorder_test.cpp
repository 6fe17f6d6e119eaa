/*
 * Tests InputRecorder, which turns one InputSnapshot per frame into the text script that
 * ParseInputScript reads back. The script starts with a header naming the seed and the replay
 * flags, then has one line per change. Note compares each snapshot with the previous state, while
 * NoteWheel and NoteClose add events directly. text() holds what memory keeps up to a limit, while
 * StreamTo also writes every line to a file.
 */
#include "platform/input_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/key_codes.h"

namespace mf {
namespace {

TEST(InputRecorder, WritesOnlyWhatChangedInTheScriptsOwnWords) {
    InputRecorder r(42);
    InputSnapshot s;
    // A default snapshot matches the starting state, so nothing is written.
    r.Note(1, s);  // nothing yet
    s.mouseX = 10;
    s.mouseY = 20;
    s.buttons = kMouseLeft;
    s.keys[kKeyA] = 1;
    s.keys[kKeyReturn] = 1;
    // Key 0x54 has no script name, so its press writes no line.
    s.keys[0x54] = 1;  // a key scripts have no name for: left out
    r.Note(2, s);
    r.Note(3, s);  // unchanged
    s.buttons = kMouseRight;
    s.keys[kKeyA] = 0;
    r.Note(4, s);
    r.NoteWheel(4, -2);
    // A wheel step of 0 writes nothing.
    r.NoteWheel(5, 0);
    r.NoteClose(6);
    // Keys in the order of their codes: Return before A.
    EXPECT_EQ(r.text(),
              "# Marrowfen input, recorded with seed 42.\n"
              "# Play it again with: marrowfen --seed 42 --input FILE (from the same settings "
              "and records)\n"
              "2 mouse 10 20\n2 down left\n2 keydown return\n2 keydown a\n"
              "4 up left\n4 down right\n4 keyup a\n4 wheel -2\n6 close\n");
}

// Whatever the input does, reading the recording back gives the same state in every frame.
TEST(InputRecorder, ARecordingReadBackGivesTheSameStateEveryFrame) {
    // The fixed seed makes the run repeat exactly. Mouse positions reach past the screen on both
    // sides (-100 to 1099, -60 to 839), buttons take any of three bits, and each key toggle flips
    // one key.
    std::mt19937 rng(5);
    std::vector<InputSnapshot> frames(300);
    InputSnapshot s;
    const int keys[] = {kKeyW, kKeyA, kKeyS, kKeyD, kKeyEscape, kKeyLeftShift, kKeySpace, kKeyF2};
    for (InputSnapshot& f : frames) {
        if (rng() % 3 == 0) {
            s.mouseX = static_cast<int>(rng() % 1200) - 100;
            s.mouseY = static_cast<int>(rng() % 900) - 60;
        }
        if (rng() % 5 == 0) s.buttons = static_cast<int>(rng() % 8);
        if (rng() % 4 == 0) {
            const int k = keys[rng() % 8];
            s.keys[k] = s.keys[k] ? 0 : 1;
        }
        f = s;
    }
    InputRecorder r(1);
    for (std::size_t i = 0; i < frames.size(); ++i) r.Note(static_cast<int>(i) + 1, frames[i]);

    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(r.text(), events, error)) << error;
    InputScript script;
    script.Reset(events);
    InputSnapshot back;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // ApplyThrough builds state cumulatively, so after frame i the replayed snapshot must
        // equal frames[i] in every field.
        script.ApplyThrough(static_cast<int>(i) + 1, back);
        ASSERT_EQ(back.mouseX, frames[i].mouseX);
        ASSERT_EQ(back.mouseY, frames[i].mouseY);
        ASSERT_EQ(back.buttons, frames[i].buttons);
        ASSERT_EQ(std::memcmp(back.keys, frames[i].keys, sizeof back.keys), 0);
    }
}

TEST(InputRecorder, TheHeaderNamesTheFlagsAReplayNeedsUntilTheFirstEvent) {
    InputRecorder r(9);
    // The flags go between the seed and --input in the replay line.
    r.SetReplayFlags("--stage stage2_hard");
    EXPECT_NE(r.text().find("marrowfen --seed 9 --stage stage2_hard --input FILE"),
              std::string::npos)
        << r.text();
    InputSnapshot s;
    s.mouseX = 1;
    r.Note(1, s);
    r.SetReplayFlags("--stage other");  // too late: the events stand under the first header
    EXPECT_EQ(r.text().find("other"), std::string::npos);
    EXPECT_NE(r.text().find("1 mouse 1 0\n"), std::string::npos);
}

// Memory keeps a long run only up to its limit; the stream gets every line regardless.
TEST(InputRecorder, ALongRunStopsGrowingInMemoryButStreamsOn) {
    // The process id in the name keeps concurrent runs of the test in separate files.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mf-recorder-" + std::to_string(::getpid()));
    {
        InputRecorder r(3);
        const std::size_t header = r.text().size();
        // Each of the first nine lines, such as "1 mouse 1 0\n", takes 12 bytes, so 40 bytes hold
        // three of them. complete() then reports that memory lost lines.
        r.SetKeepLimit(header + 40);
        ASSERT_TRUE(r.StreamTo(path.string()));
        InputSnapshot s;
        for (int f = 1; f <= 10; ++f) {
            s.mouseX = f;
            r.Note(f, s);
        }
        EXPECT_FALSE(r.complete());
        EXPECT_LE(r.text().size(), header + 40);
        EXPECT_EQ(r.text().find("10 mouse"), std::string::npos);
    }  // the stream is closed with the recorder
    // The recorder was destroyed at the closing brace, closing the stream, so the file holds all
    // ten lines.
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("10 mouse 10 0\n"), std::string::npos) << all.str();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace mf
