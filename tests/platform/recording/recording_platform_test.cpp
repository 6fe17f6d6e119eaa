#include "platform/recording/recording_platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace mf {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A tree served from memory stands for the whole tree: what is in the table is read in any
// case and with either separator, what is not is missing even when the disk has it, and a change
// to the table shows at the next open.
TEST(RecordingPlatformTest, AServedTreeIsTheWholeTree) {
    test::TempDir dir;
    test::WriteFile(dir.path(), "data\\onDisk.txt", "disk\r\n");
    test::WriteFile(dir.path(), "data\\shadowed.txt", "disk\r\n");
    PlatformOptions options;
    options.root = dir.path();
    options.headless = true;
    RecordingPlatform platform(options);
    auto table = std::make_shared<RecordingPlatform::FileTable>();
    (*table)[RecordingPlatform::FileKey("data\\Shadowed.txt")] = Bytes("memory\r\nline\r\n");
    (*table)[RecordingPlatform::FileKey("data/graphic/x.png")] = Bytes("not a picture");
    platform.ServeFiles(table);

    char line[512];
    auto h = platform.FileOpen("DATA/shadowed.TXT");
    ASSERT_NE(h, kNoFile);
    EXPECT_EQ(platform.FileReadLine(line, 512, h), 6);
    EXPECT_STREQ(line, "memory");
    EXPECT_EQ(platform.FileSeek(h, 0, 0), 0);
    EXPECT_EQ(platform.FileReadLine(line, 512, h), 6);
    platform.FileClose(h);

    EXPECT_EQ(platform.FileOpen("data\\onDisk.txt"), kNoFile);
    EXPECT_EQ(platform.FileOpen("data\\..\\..\\shadowed.txt"), kNoFile);
    EXPECT_EQ(platform.LoadImage("data\\graphic\\x.png"), kImageLoadFailed);  // read, but no PNG
    EXPECT_EQ(platform.LoadImage("data\\graphic\\missing.png"), kImageLoadFailed);
    EXPECT_GT(Number(platform.LoadSound("data\\graphic\\x.png")), 0);  // any bytes will do
    EXPECT_EQ(platform.LoadSound("data\\audio\\missing.wav"), kSoundLoadFailed);

    (*table)[RecordingPlatform::FileKey("data\\shadowed.txt")] = Bytes("changed\r\n");
    h = platform.FileOpen("data\\shadowed.txt");
    ASSERT_NE(h, kNoFile);
    EXPECT_EQ(platform.FileReadLine(line, 512, h), 7);
    EXPECT_STREQ(line, "changed");
    platform.FileClose(h);
}

}  // namespace
}  // namespace mf
