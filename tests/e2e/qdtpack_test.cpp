// The archive tool as a modder uses it.
#include <gtest/gtest.h>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

namespace mf::e2e {
namespace {

// Runs the qdtpack binary named at build time by MF_QDTPACK_BINARY; when a string is passed, the
// tests read what the tool printed from it, as verify and list do below.
RunResult Qdt(const std::vector<std::string>& args, std::string* output = nullptr) {
    return RunProgram(MF_QDTPACK_BINARY, args, output);
}

// A full round trip over the game's data tree: pack it, check that verify reports its members
// decode and that list names a known member, then extract it and compare against the source.
TEST(Qdtpack, PackExtractGivesAByteIdenticalTreeAndVerifyPasses) {
    test::TempDir dir;
    const std::string archive = (dir.path() / "data.qdt").string();
    ASSERT_EQ(Qdt({"pack", DataDir().string(), archive}).exitCode, 0);
    std::string out;
    ASSERT_EQ(Qdt({"verify", archive}, &out).exitCode, 0);
    EXPECT_NE(out.find("members decode"), std::string::npos);
    ASSERT_EQ(Qdt({"list", archive}, &out).exitCode, 0);
    EXPECT_NE(out.find("graphic/div/num32_02.png"), std::string::npos);
    ASSERT_EQ(Qdt({"extract", archive, (dir.path() / "out").string()}).exitCode, 0);
    int files = 0;
    // Each regular file in the source must equal its extracted copy byte for byte; the relative
    // path is streamed so a mismatch names the file.
    for (const auto& e : std::filesystem::recursive_directory_iterator(DataDir())) {
        if (!e.is_regular_file()) continue;
        ++files;
        const auto rel = std::filesystem::relative(e.path(), DataDir());
        EXPECT_EQ(test::ReadFile(e.path()), test::ReadFile(dir.path() / "out" / rel)) << rel;
    }
    // Counting the extracted files catches extras that the loop above, walking only the source
    // tree, could never see.
    int extracted = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path() / "out"))
        extracted += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, extracted);
    // The same tree always packs to the same bytes.
    const std::string again = (dir.path() / "again.qdt").string();
    ASSERT_EQ(Qdt({"pack", DataDir().string(), again}).exitCode, 0);
    EXPECT_EQ(test::ReadFile(archive), test::ReadFile(again));
}

// An archive packed with a key verifies with that same key, but verify without the key must fail
// with exit code 2.
TEST(Qdtpack, KeysMustMatch) {
    test::TempDir dir;
    test::WriteFile(dir.path(), "tree/a.txt", "a");
    const std::string archive = (dir.path() / "k.qdt").string();
    ASSERT_EQ(
        Qdt({"--key", "fenwater01", "pack", (dir.path() / "tree").string(), archive}).exitCode, 0);
    EXPECT_EQ(Qdt({"--key", "fenwater01", "verify", archive}).exitCode, 0);
    EXPECT_EQ(Qdt({"verify", archive}).exitCode, 2);
}

// Covers no arguments, a command without operands, a missing source tree, a missing archive, a
// 300-byte file of junk, an unknown command, --key without its value and an unknown option.
TEST(Qdtpack, BadArgumentsAndUnreadableInputExitWithTwo) {
    test::TempDir dir;
    test::WriteFile(dir.path(), "junk.qdt", std::string(300, 'j'));
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"pack"},
        {"pack", (dir.path() / "nowhere").string(), (dir.path() / "x.qdt").string()},
        {"list", (dir.path() / "missing.qdt").string()},
        {"verify", (dir.path() / "junk.qdt").string()},
        {"shuffle", "a"},
        {"--key"},
        {"--frobnicate", "list", "x"},
    };
    for (const auto& args : bad) {
        const RunResult r = Qdt(args);
        // The first argument is streamed so a failure shows which case broke; the empty list shows
        // nothing.
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.errorOutput.find("qdtpack"), std::string::npos);
    }
}

}  // namespace
}  // namespace mf::e2e
