/*
 * Tests the archive layer: the block decompressor and its escape-byte code, key derivation and
 * scrambling, the archive reader, and the file layer that lets an archive stand in for a
 * directory. Blocks are built by hand with Block, and whole archives are packed from PackNode
 * trees with BuildArchive. Plain and Reopen strip and reapply the fallback scrambling, so tests
 * can damage the plain bytes and feed them back to Archive::Open. Exercise then runs every lookup,
 * listing and read on whatever opens. Most reader tests share the constant tree kTree.
 */
#include <gtest/gtest.h>

#include <random>

#include "archive_writer.h"
#include "core/endian.h"
#include "platform/archive/archive_format.h"
#include "platform/archive/archive_reader.h"
#include "platform/file_layer.h"
#include "testkit/testkit.h"

namespace mf::archive {
namespace {

// Builds a block: a 9-byte header holds the little-endian original size, the total block size
// including the header, and the escape byte, followed by the code bytes. For example, Block(3,
// 0x7F, four code bytes) stores 13 as its size.
std::vector<std::uint8_t> Block(std::uint32_t originalSize, std::uint8_t escape,
                                std::vector<std::uint8_t> code) {
    std::vector<std::uint8_t> b(9);
    WriteLe32(b.data(), originalSize);
    WriteLe32(b.data() + 4, static_cast<std::uint32_t>(9 + code.size()));
    b[8] = escape;
    b.insert(b.end(), code.begin(), code.end());
    return b;
}

// Asks Decompress for exactly size output bytes and returns whatever it left in out; ok carries
// its verdict, so callers must check ok before trusting the bytes.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& block, std::uint32_t size,
                                 bool& ok) {
    std::vector<std::uint8_t> out;
    ok = Decompress(block.data(), block.size(), size, out);
    return out;
}

TEST(ArchiveCode, EscapesAndBackReferences) {
    bool ok = false;
    // An escaped escape byte is that byte once.
    EXPECT_EQ(Decode(Block(3, 0x7F, {'a', 0x7F, 0x7F, 'b'}), 3, ok),
              (std::vector<std::uint8_t>{'a', 0x7F, 'b'}));
    EXPECT_TRUE(ok);
    // Distance 1, length 6 repeats the last byte six times: v = (6 - 4) << 3 = 16, below the
    // escape, with a one-byte distance field of 0.
    EXPECT_EQ(Decode(Block(7, 0xF0, {'z', 0xF0, 16, 0}), 7, ok), std::vector<std::uint8_t>(7, 'z'));
    EXPECT_TRUE(ok);
    // A code byte above the escape stands for one less.
    EXPECT_EQ(Decode(Block(7, 10, {'q', 10, 17, 0}), 7, ok), std::vector<std::uint8_t>(7, 'q'));
    // Code byte 17 is above escape 10, so it stands for 16: the same distance-1, length-6 code as
    // the case before, giving 'q' plus six copies.
    EXPECT_TRUE(ok);
    // A long length and a two-byte distance: v = 4 (long) | 1 (two bytes), length (0 | 1 << 5) + 4.
    std::vector<std::uint8_t> code = {'a', 'b', 'c', 'd', 0xFF, 5, 1, 3, 0};
    // The length byte 1 gives (0 | 1 << 5) + 4 = 36, so 4 literals plus 36 copied bytes make 40.
    auto out = Decode(Block(4 + 36, 0xFF, code), 40, ok);
    ASSERT_TRUE(ok);
    // The two-byte distance field 3 means distance 4 (field plus one, as field 0 means distance 1
    // above). The copy therefore repeats "abcd", and index 39 holds 39 mod 4 = 3, which is 'd'.
    EXPECT_EQ(out[39], 'd');
}

TEST(ArchiveCode, BrokenStreamsAreRefused) {
    const std::vector<std::vector<std::uint8_t>> broken = {
        Block(6, 0xF0, {'z', 0xF0, 16, 4}),       // distance 5 reaches before the start
        Block(4, 0xF0, {'z', 0xF0, 16, 0}),       // length runs past the stated size
        Block(5, 0xF0, {'z', 0xF0}),              // the stream ends inside a code
        Block(5, 0xF0, {'z', 0xF0, 16}),          // ... inside the distance field
        Block(5, 0xF0, {'z', 0xF0, 3, 0, 0, 0}),  // a four-byte distance field does not exist
        Block(3, 0xF0, {'a', 'b'}),               // ends short of the stated size
        Block(1, 0xF0, {'a', 'b'}),               // more literals than the stated size
    };
    for (const auto& b : broken) {
        bool ok = true;
        // Each broken block is decoded against the size in its own header, so only the code stream
        // can be at fault.
        Decode(b, ReadLe32(b.data()), ok);
        EXPECT_FALSE(ok);
    }
    std::vector<std::uint8_t> good = Block(1, 0xF0, {'a'});
    std::vector<std::uint8_t> out;
    // The block decodes to one byte, but the caller's expected size of 2 must match it.
    EXPECT_FALSE(Decompress(good.data(), good.size(), 2, out));  // disagrees with the entry
    // Eight bytes cannot hold the 9-byte header.
    EXPECT_FALSE(Decompress(good.data(), 8, 1, out));            // shorter than its header
    // The stored block size of 100 is larger than the 10 bytes actually given.
    WriteLe32(good.data() + 4, 100);
    EXPECT_FALSE(Decompress(good.data(), good.size(), 1, out));  // block size past the data
}

TEST(ArchiveCode, CompressionRoundTrips) {
    std::mt19937 rng(5);
    // The inputs are: empty, one byte, a long run, every byte value 40 times, random noise,
    // repetitive text, and noise followed by a copy of its own start.
    std::vector<std::vector<std::uint8_t>> inputs = {
        {}, {7}, std::vector<std::uint8_t>(20000, 'x')};
    std::vector<std::uint8_t> every;
    for (int r = 0; r < 40; ++r)
        for (int b = 0; b < 256; ++b) every.push_back(static_cast<std::uint8_t>(b));
    inputs.push_back(every);  // no byte is free for the escape
    std::vector<std::uint8_t> noise(50000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    inputs.push_back(noise);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "#DATA\r\nVALUE = " + std::to_string(i % 97) + "\r\n";
    inputs.emplace_back(text.begin(), text.end());
    std::vector<std::uint8_t> far = noise;
    far.insert(far.end(), noise.begin(), noise.begin() + 9000);  // a match 50000 bytes back
    inputs.push_back(far);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        const auto block = Compress(input.data(), input.size());
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(
            Decompress(block.data(), block.size(), static_cast<std::uint32_t>(input.size()), out));
        EXPECT_TRUE(out == input);
    }
    // inputs[5] is the repetitive text, which must shrink to under a quarter of its size.
    const auto textBlock = Compress(inputs[5].data(), inputs[5].size());
    EXPECT_LT(textBlock.size(), inputs[5].size() / 4);
}

TEST(ArchiveKey, RepeatsTheStringAndFallsBackToFiller) {
    // Shorter strings repeat to twelve characters: "abc" derives the same key as "abcabcabcabc".
    EXPECT_EQ(DeriveKey("abc"), DeriveKey("abcabcabcabc"));
    // Characters past the twelfth do not change the key.
    EXPECT_EQ(DeriveKey("abcdefghijklXYZ"), DeriveKey("abcdefghijkl"));
    EXPECT_NE(DeriveKey("abc"), DeriveKey("abd"));
    // An empty string gives the fallback key.
    EXPECT_EQ(FallbackKey(), DeriveKey(""));
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
    const Key k = DeriveKey("marshlight");
    // Scrambling twice with the same offset and key restores the bytes, so one call both scrambles
    // and unscrambles.
    Scramble(bytes.data(), bytes.size(), 10, k);
    EXPECT_NE(bytes[0], 1);
    Scramble(bytes.data(), bytes.size(), 10, k);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

PackNode File(const std::string& name, const std::string& text) {
    PackNode n;
    n.name = name;
    n.bytes.assign(text.begin(), text.end());
    return n;
}

PackNode Dir(const std::string& name, std::vector<PackNode> children) {
    PackNode n;
    n.name = name;
    n.directory = true;
    n.children = std::move(children);
    return n;
}

// Packs with "marshlight" unless told otherwise. A failed build is reported as a test failure, and
// the possibly empty bytes are still returned.
std::vector<std::uint8_t> Pack(const PackNode& root, const std::string& key = "marshlight") {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildArchive(root, key, bytes, nullptr, error)) << error;
    return bytes;
}

// Two directories and four files below an unnamed root, giving six members in a listing.
const PackNode kTree = Dir(
    "", {
            Dir("graphic",
                {Dir("plain", {File("logo.png", "LOGO"), File("Sky.png", std::string(5000, 's'))}),
                 File("notes.txt", "notes")}),
            File("readme.txt", "hello"),
        });

// found is true only when both Find and Read succeed. The returned text is whatever Read left in
// bytes.
std::string ReadMember(Archive& a, const std::vector<std::string>& path, bool& found) {
    Member m;
    std::vector<std::uint8_t> bytes;
    found = a.Find(path, m) && a.Read(m, bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST(ArchiveReader, FindsMembersInAnyLetterCase) {
    auto a = Archive::Open(MakeMemorySource(Pack(kTree)), "marshlight");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->version(), 3);
    bool found = false;
    EXPECT_EQ(ReadMember(*a, {"GRAPHIC", "PLAIN", "LOGO.PNG"}, found), "LOGO");
    EXPECT_TRUE(found);
    EXPECT_EQ(ReadMember(*a, {"graphic", "plain", "sky.png"}, found), std::string(5000, 's'));
    // ".." climbs from graphic back to the root, and "." stays in place.
    EXPECT_EQ(ReadMember(*a, {"graphic", "..", "readme.txt"}, found), "hello");
    EXPECT_EQ(ReadMember(*a, {"graphic", ".", "notes.txt"}, found), "notes");
    ReadMember(*a, {"..", "readme.txt"}, found);
    EXPECT_FALSE(found);  // nothing above the root
    ReadMember(*a, {"graphic"}, found);
    EXPECT_FALSE(found);  // a directory is not a file
    ReadMember(*a, {"graphic", "plain", "missing.png"}, found);
    EXPECT_FALSE(found);
    std::vector<std::pair<std::string, Member>> members;
    ASSERT_TRUE(a->List(members));
    // The six members are the two directories and four files: the listing holds directories too,
    // but not the root.
    EXPECT_EQ(members.size(), 6u);
}

TEST(ArchiveReader, TheFallbackKeyOpensArchivesPackedWithoutOne) {
    // An archive packed with an empty key opens with any key. One packed with a different
    // non-empty key does not.
    EXPECT_NE(Archive::Open(MakeMemorySource(Pack(kTree, "")), "someOtherKey"), nullptr);
    EXPECT_EQ(Archive::Open(MakeMemorySource(Pack(kTree, "keyA")), "keyB"), nullptr);
}

TEST(ArchiveReader, OldVersionsWithFortyByteEntries) {
    // A version-1 archive made by hand: one stored file "A.TXT" in the root.
    const std::string content = "old!";
    std::vector<std::uint8_t> names;
    auto name = [&](const std::string& n) {
        const std::uint32_t at = static_cast<std::uint32_t>(names.size());
        const std::size_t padded = PaddedNameLength(n.size());
        // Each name entry is a 4-byte head followed by two padded copies of the name: the search
        // form first, then the name as given.
        std::vector<std::uint8_t> e(4 + 2 * padded, 0);
        // The first head field counts the padded length in 4-byte words. The second holds the
        // checksum of the search form.
        WriteLe16(e.data(), static_cast<std::uint16_t>(padded / 4));
        WriteLe16(e.data() + 2, NameChecksum(SearchForm(n)));
        const std::string s = SearchForm(n);
        std::copy(s.begin(), s.end(), e.begin() + 4);
        std::copy(n.begin(), n.end(), e.begin() + 4 + static_cast<long>(padded));
        names.insert(names.end(), e.begin(), e.end());
        return at;
    };
    const std::uint32_t rootName = name("");
    const std::uint32_t fileName = name("a.txt");
    std::vector<std::uint8_t> files(80, 0);
    // The first 40-byte file entry is the root directory. The second, at offset 40, is the file,
    // with data offset 0 and its size.
    WriteLe32(files.data(), rootName);
    WriteLe32(files.data() + 4, kDirectoryAttribute);
    WriteLe32(files.data() + 40, fileName);
    WriteLe32(files.data() + 40 + 32, 0);
    WriteLe32(files.data() + 40 + 36, static_cast<std::uint32_t>(content.size()));
    std::vector<std::uint8_t> dirs(16, 0);
    // The single directory entry has no parent, one child, and that child starts 40 bytes into the
    // file table.
    WriteLe32(dirs.data() + 4, kNone);
    WriteLe32(dirs.data() + 8, 1);
    WriteLe32(dirs.data() + 12, 40);
    std::vector<std::uint8_t> archive(24, 0);
    archive.insert(archive.end(), content.begin(), content.end());
    const std::uint32_t tablesStart = static_cast<std::uint32_t>(archive.size());
    archive.insert(archive.end(), names.begin(), names.end());
    archive.insert(archive.end(), files.begin(), files.end());
    archive.insert(archive.end(), dirs.begin(), dirs.end());
    // Header: magic, version, total table size, data start 24, table start, then the file-table
    // and directory-table offsets measured from the table start.
    WriteLe16(archive.data(), kMagic);
    WriteLe16(archive.data() + 2, 1);
    WriteLe32(archive.data() + 4,
              static_cast<std::uint32_t>(names.size() + files.size() + dirs.size()));
    WriteLe32(archive.data() + 8, 24);
    WriteLe32(archive.data() + 12, tablesStart);
    WriteLe32(archive.data() + 16, static_cast<std::uint32_t>(names.size()));
    WriteLe32(archive.data() + 20, static_cast<std::uint32_t>(names.size() + files.size()));
    // The whole archive, header included, is scrambled from offset 0 with the key derived from
    // "k".
    Scramble(archive.data(), archive.size(), 0, DeriveKey("k"));
    auto a = Archive::Open(MakeMemorySource(archive), "k");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->version(), 1);
    bool found = false;
    EXPECT_EQ(ReadMember(*a, {"A.TXT"}, found), "old!");
    EXPECT_TRUE(found);
    // Version 4 is refused.
    Scramble(archive.data(), archive.size(), 0, DeriveKey("k"));
    WriteLe16(archive.data() + 2, 4);
    Scramble(archive.data(), archive.size(), 0, DeriveKey("k"));
    EXPECT_EQ(Archive::Open(MakeMemorySource(archive), "k"), nullptr);
}

// The plain (unscrambled) bytes of an archive, to damage on purpose.
std::vector<std::uint8_t> Plain(const PackNode& tree) {
    // Packing with an empty key uses the fallback key, so scrambling once more with it yields the
    // plain bytes.
    auto bytes = Pack(tree, "");
    Scramble(bytes.data(), bytes.size(), 0, FallbackKey());
    return bytes;
}

// Reapplies the fallback scrambling and opens with an empty key, which falls back to the same key.
std::unique_ptr<Archive> Reopen(std::vector<std::uint8_t> plain) {
    Scramble(plain.data(), plain.size(), 0, FallbackKey());
    return Archive::Open(MakeMemorySource(std::move(plain)), "");
}

// Every lookup and read on a damaged archive must fail or succeed cleanly.
void Exercise(Archive* a) {
    // A null archive means Open refused the bytes, and that counts as a pass.
    if (a == nullptr) return;
    bool found = false;
    ReadMember(*a, {"graphic", "plain", "sky.png"}, found);
    ReadMember(*a, {"readme.txt"}, found);
    std::vector<std::pair<std::string, Member>> members;
    if (a->List(members)) {
        for (const auto& [path, m] : members) {
            std::vector<std::uint8_t> bytes;
            a->Read(m, bytes);
        }
    }
}

TEST(ArchiveReader, HostileArchivesNeverCrashOrHang) {
    const auto plain = Plain(kTree);
    // Header fields 12 and 20 give the table start and the directory-table offset measured from
    // it.
    const std::uint32_t tablesStart = ReadLe32(plain.data() + 12);
    const std::uint32_t dirTable = ReadLe32(plain.data() + 20);
    // Truncated anywhere.
    for (std::size_t cut = 0; cut < plain.size(); cut += 7) {
        // Cuts every 7 bytes, including a cut to zero length.
        Exercise(
            Reopen(std::vector<std::uint8_t>(plain.begin(), plain.begin() + static_cast<long>(cut)))
                .get());
    }
    // Header fields far beyond the file.
    for (int field = 1; field <= 5; ++field) {
        auto bad = plain;
        // The value 0xFFFFFFF0 wraps past 2^32 once 16 or more is added in 32-bit arithmetic. It
        // is written into each header field from offset 4 to 20.
        WriteLe32(bad.data() + 4 * field, 0xFFFFFFF0u);
        Exercise(Reopen(bad).get());
    }
    // A directory whose child points back at the root: lookups stay bounded, listing refuses.
    {
        auto bad = plain;
        // Directory entries are 16 bytes long, so +16 reaches graphic. Writing 16 at its +4 makes
        // its parent itself.
        const std::size_t graphic = tablesStart + dirTable + 16;  // the second directory entry
        WriteLe32(bad.data() + graphic + 4, 16);                  // its own parent
        const std::size_t rootChildren =
            tablesStart + ReadLe32(plain.data() + 16) + 44;  // first child
        WriteLe32(bad.data() + rootChildren + 32, 0);        // "graphic" now leads to the root
        auto a = Reopen(bad);
        ASSERT_NE(a, nullptr);
        std::vector<std::pair<std::string, Member>> members;
        EXPECT_FALSE(a->List(members));
        Exercise(a.get());
    }
    // Counts, offsets and sizes out of range in every table entry.
    std::mt19937 rng(11);
    for (int round = 0; round < 800; ++round) {
        auto bad = plain;
        // Each round overwrites 1 to 4 random bytes anywhere in the tables.
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) {
            const std::size_t at = tablesStart + rng() % (plain.size() - tablesStart);
            bad[at] = static_cast<std::uint8_t>(rng());
        }
        Exercise(Reopen(bad).get());
    }
    for (int round = 0; round < 100; ++round) {
        auto bad = plain;
        // Only member data, between the 24-byte header and the tables, is damaged here.
        const std::size_t at = 24 + rng() % (tablesStart - 24);
        bad[at] = static_cast<std::uint8_t>(rng());  // damaged member data
        Exercise(Reopen(bad).get());
    }
}

class ArchiveFiles : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        test::WriteFile(dir.path(), name, std::string(bytes.begin(), bytes.end()));
    }
    std::string Read(FileLayer& files, const char* path, bool& found) {
        std::vector<std::uint8_t> bytes;
        found = files.ReadAll(path, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    // Each test gets its own temporary directory, so archives and loose files never carry over.
    test::TempDir dir;
};

TEST_F(ArchiveFiles, AnArchiveBesideADirectoryStandsForIt) {
    // data.qdt stands for the data directory once the extension and key are set.
    Write("data.qdt",
          Pack(Dir("", {Dir("graphic", {File("logo.png", "from the archive")})}), "key1"));
    test::WriteFile(dir.path(), "data/graphic/logo.png", "loose");
    test::WriteFile(dir.path(), "data/graphic/only_loose.png", "loose only");
    test::WriteFile(dir.path(), "config.ini", "settings");
    FileLayer files(dir.path());
    files.SetArchiveExtension("qdt");
    files.SetArchiveKey("key1");
    bool found = false;
    EXPECT_EQ(Read(files, "data\\graphic\\logo.png", found), "from the archive");
    EXPECT_EQ(Read(files, "DATA\\GRAPHIC\\LOGO.PNG", found), "from the archive");
    EXPECT_TRUE(found);
    Read(files, "data\\graphic\\only_loose.png", found);
    // The loose file exists on disk but is hidden, because the archive replaces the whole
    // directory.
    EXPECT_FALSE(found);  // the archive stands for the whole directory
    EXPECT_EQ(Read(files, "config.ini", found), "settings");
    // Line reads work on archive members too.
    const int h = files.Open("data\\graphic\\logo.png");
    ASSERT_NE(h, 0);
    char line[512];
    // 16 is the length of "from the archive", the whole member on one line.
    EXPECT_EQ(files.ReadLine(line, 512, h), 16);
    files.Close(h);
}

TEST_F(ArchiveFiles, ABrokenOrForeignArchiveIsIgnored) {
    // 100 bytes of 0x33 do not open as an archive, so the loose directory is used.
    Write("data.qdt", std::vector<std::uint8_t>(100, 0x33));
    test::WriteFile(dir.path(), "data/a.txt", "loose");
    FileLayer files(dir.path());
    files.SetArchiveExtension("qdt");
    files.SetArchiveKey("key1");
    bool found = false;
    EXPECT_EQ(Read(files, "data\\a.txt", found), "loose");
    // Packed with another key: also not ours.
    Write("data.qdt", Pack(Dir("", {File("a.txt", "archived")}), "other"));
    // A fresh layer is built after the archive is rewritten, with a key that does not match.
    FileLayer again(dir.path());
    again.SetArchiveExtension("qdt");
    again.SetArchiveKey("key1");
    EXPECT_EQ(Read(again, "data\\a.txt", found), "loose");
}

TEST_F(ArchiveFiles, NestedArchivesAndTheShortestPrefixFirst) {
    // Here only data/graphic is archived, while data itself stays a loose directory.
    Write("data/graphic.qdt", Pack(Dir("", {File("x.png", "inner")}), "k"));
    test::WriteFile(dir.path(), "data/other.txt", "loose");
    FileLayer files(dir.path());
    files.SetArchiveExtension("qdt");
    files.SetArchiveKey("k");
    bool found = false;
    EXPECT_EQ(Read(files, "data\\graphic\\x.png", found), "inner");
    EXPECT_EQ(Read(files, "data\\other.txt", found), "loose");
    // Reading the archived path again after a loose read still reaches the archive.
    EXPECT_EQ(Read(files, "data\\graphic\\x.png", found), "inner");
}

TEST(ArchiveRoundTrip, TheShippedDataPacksAndComesBackByteForByte) {
    PackNode tree;
    std::string error;
    // Packs the real data directory and checks every member against its file on disk.
    ASSERT_TRUE(ReadTree(test::SourceDir() / "data", tree, error)) << error;
    PackStats stats;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(BuildArchive(tree, "marshlight", bytes, &stats, error)) << error;
    EXPECT_GT(stats.files, 40);
    auto a = Archive::Open(MakeMemorySource(bytes), "marshlight");
    ASSERT_NE(a, nullptr);
    std::vector<std::pair<std::string, Member>> members;
    ASSERT_TRUE(a->List(members));
    int files = 0;
    for (const auto& [path, m] : members) {
        if (m.directory) continue;
        ++files;
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(a->Read(m, got)) << path;
        EXPECT_EQ(got, [&] {
            const std::string s = test::ReadFile(test::SourceDir() / "data" / path);
            return std::vector<std::uint8_t>(s.begin(), s.end());
        }()) << path;
    }
    // The listing holds exactly the files the builder counted, besides directories.
    EXPECT_EQ(files, stats.files);
}

}  // namespace
}  // namespace mf::archive
