/*
 * Tests the text-line reader, the game-path splitter and the file layer built on them.
 * ReadTextLine ends lines at CR LF only and cuts long lines into pieces that fit the caller's
 * buffer with a terminating zero, never between the two bytes of a double-byte character.
 * SplitGamePath accepts either slash and keeps every path below the root. FileLayer hands out
 * nonzero integer handles for loose files and for bytes from memory, returns 0 on any failure, and
 * reuses a closed handle's number.
 */
#include "platform/file_layer.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

// Calls ReadTextLine with the same pos until it returns a negative count, since each call moves
// pos past what it returned; a 512-byte buffer yields pieces of at most 511 bytes.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    char buffer[512];
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int n;
    while ((n = ReadTextLine(data, bytes.size(), pos, buffer, 512)) >= 0) {
        out.emplace_back(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

TEST(TextLines, EndAtCrLfOnly) {
    // A lone LF or CR stays inside the line, so this text gives two lines.
    EXPECT_EQ(Lines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b\nc\rd"}));
    EXPECT_EQ(Lines("last"), (std::vector<std::string>{"last"}));
    // The final CR LF adds no empty line after it, but the empty line between two CR LFs is kept.
    EXPECT_EQ(Lines("x\r\n\r\n"), (std::vector<std::string>{"x", ""}));
    EXPECT_TRUE(Lines("").empty());
}

TEST(TextLines, LongLinesComeInPiecesThatNeverSplitADoubleByteCharacter) {
    // 511 bytes exactly is one line.
    EXPECT_EQ(Lines(std::string(511, 'a') + "\r\nz"),
              (std::vector<std::string>{std::string(511, 'a'), "z"}));
    // 512 bytes: a 511-byte piece and a 1-byte piece.
    EXPECT_EQ(Lines(std::string(512, 'a')), (std::vector<std::string>{std::string(511, 'a'), "a"}));
    // A Shift-JIS character whose lead byte would be the 511th byte moves to the next piece.
    const std::string sjis = "\x82\xa0";
    // The 510 fill bytes put the lead byte in the last place a piece can hold, so the piece ends
    // one byte early.
    const std::string text = std::string(510, 'a') + sjis + "b\r\n";
    const auto pieces = Lines(text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(510, 'a'));
    EXPECT_EQ(pieces[1], sjis + "b");
    // A trail byte that looks like a backslash or a lower-case letter stays with its lead.
    EXPECT_EQ(Lines(std::string(509, 'a') + "\x83\x5c" + "c"),
              (std::vector<std::string>{std::string(509, 'a') + "\x83\x5c", "c"}));
}

TEST(TextLines, ASmallBufferIsNeverOverrun) {
    const std::string text(100, 'q');
    std::size_t pos = 0;
    char buffer[8];
    // With an 8-byte buffer only 7 bytes of the 100-byte line are copied and index 7 holds the
    // terminating zero.
    const int n = ReadTextLine(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), pos,
                               buffer, sizeof buffer);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(buffer[7], '\0');
}

// "." parts are dropped and ".." removes the part before it. A path that climbs above the root,
// starts at a slash or a drive, is empty, or reduces to nothing is refused.
TEST(GamePaths, StayBelowTheRoot) {
    struct Case {
        const char* path;
        bool ok;
        const char* joined;
    };
    const Case cases[] = {
        {"data\\graphic\\x.png", true, "data/graphic/x.png"},
        {"data/graphic/x.png", true, "data/graphic/x.png"},
        {"data\\.\\a\\..\\b.txt", true, "data/b.txt"},
        {"config.ini", true, "config.ini"},
        {"..\\secret", false, ""},
        {"data\\..\\..\\secret", false, ""},
        {"\\etc\\passwd", false, ""},
        {"/etc/passwd", false, ""},
        {"C:\\Windows\\win.ini", false, ""},
        {"", false, ""},
        {"data\\..", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> parts;
        EXPECT_EQ(FileLayer::SplitGamePath(c.path, parts), c.ok);
        if (c.ok) {
            std::string joined;
            // Joining with '/' lets both separator styles compare against one expected form.
            for (const auto& p : parts) joined += (joined.empty() ? "" : "/") + p;
            EXPECT_EQ(joined, c.joined);
        }
    }
}

// On disk the parts are "Graphic" and "Plain.txt", but the lower-case request still finds them.
TEST(FileLayerTest, OpensLooseFilesInAnyLetterCaseAndNothingOutsideTheRoot) {
    test::TempDir outer;
    test::WriteFile(outer.path(), "secret.txt", "x");
    test::WriteFile(outer.path(), "root/data/Graphic/Plain.txt", "hello\r\n");
    FileLayer files(outer.path() / "root");
    const int h = files.Open("data\\graphic\\plain.txt");
    ASSERT_NE(h, 0);
    char buffer[512];
    // "hello" comes back as 5 bytes without its CR LF, and the file then reads as at its end.
    EXPECT_EQ(files.ReadLine(buffer, 512, h), 5);
    EXPECT_NE(files.AtEnd(h), 0);
    EXPECT_EQ(files.Seek(h, 0, 0), 0);
    EXPECT_EQ(files.AtEnd(h), 0);
    // Offset 100 lies past the 7-byte file, so the seek fails with -1.
    EXPECT_EQ(files.Seek(h, 100, 0), -1);
    files.Close(h);
    EXPECT_EQ(files.ReadLine(buffer, 512, h), -1);  // a closed handle reads nothing
    // secret.txt exists one level above the root, yet ".." is refused before any lookup.
    EXPECT_EQ(files.Open("..\\secret.txt"), 0);
    EXPECT_EQ(files.Open("data\\missing.txt"), 0);
    EXPECT_EQ(files.Open("data"), 0);  // a directory is not a file
}

TEST(FileLayerTest, AtMost512FilesAreOpenAtOnce) {
    test::TempDir dir;
    test::WriteFile(dir.path(), "a.txt", "a");
    FileLayer files(dir.path());
    std::vector<int> handles;
    for (int i = 0; i < FileLayer::kMaxOpenFiles; ++i) {
        const int h = files.Open("a.txt");
        ASSERT_NE(h, 0) << i;
        handles.push_back(h);
    }
    EXPECT_EQ(files.Open("a.txt"), 0);
    EXPECT_EQ(files.OpenBytes({'b'}), 0);  // bytes from memory take a handle like any file
    // Freeing one handle lets exactly one more open succeed, and it gets the freed number, for
    // memory bytes and files alike.
    files.Close(handles[10]);
    EXPECT_EQ(files.OpenBytes({'b', '\r', '\n', 'c'}), handles[10]);
    char buffer[512];
    EXPECT_EQ(files.ReadLine(buffer, 512, handles[10]), 1);
    EXPECT_STREQ(buffer, "b");
    files.Close(handles[10]);
    EXPECT_EQ(files.Open("a.txt"), handles[10]);
}

}  // namespace
}  // namespace mf
