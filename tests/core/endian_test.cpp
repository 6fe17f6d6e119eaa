#include "core/endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mf {
namespace {

struct EndianCase {
    std::uint8_t bytes[4];
    std::uint16_t le16;  // of the first two bytes
    std::uint32_t le32;
};

// Bytes with the top bit set catch a char or int16 sneaking into the arithmetic: sign extension
// would smear ones into the higher bytes.
constexpr EndianCase kCases[] = {
    {{0x00, 0x00, 0x00, 0x00}, 0x0000, 0x00000000u},
    {{0x01, 0x00, 0x00, 0x00}, 0x0001, 0x00000001u},
    {{0x78, 0x56, 0x34, 0x12}, 0x5678, 0x12345678u},
    {{0xFF, 0x00, 0x00, 0x00}, 0x00FF, 0x000000FFu},
    {{0x00, 0x80, 0x00, 0x00}, 0x8000, 0x00008000u},
    {{0x00, 0x00, 0x80, 0x00}, 0x0000, 0x00800000u},
    {{0x00, 0x00, 0x00, 0x80}, 0x0000, 0x80000000u},
    {{0x80, 0xFF, 0x7F, 0xFE}, 0xFF80, 0xFE7FFF80u},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFFFFFFu},
};

TEST(Endian, ReadsLowByteFirstAtAnyOffset) {
    for (const EndianCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.le32);
        // Offset 1: the fields of the game's files are not aligned.
        std::uint8_t buffer[6] = {0xEE, c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], 0xEE};
        EXPECT_EQ(ReadLe16(buffer + 1), c.le16);
        EXPECT_EQ(ReadLe32(buffer + 1), c.le32);
    }
}

TEST(Endian, WritesExactlyTheBytesItReadsBack) {
    for (const EndianCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.le32);
        std::uint8_t out32[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        WriteLe32(out32 + 1, c.le32);
        const std::uint8_t want32[6] = {0xEE, c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], 0xEE};
        EXPECT_EQ(std::vector<std::uint8_t>(out32, out32 + 6),
                  std::vector<std::uint8_t>(want32, want32 + 6));
        EXPECT_EQ(ReadLe32(out32 + 1), c.le32);

        std::uint8_t out16[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        WriteLe16(out16 + 1, c.le16);
        const std::uint8_t want16[4] = {0xEE, c.bytes[0], c.bytes[1], 0xEE};
        EXPECT_EQ(std::vector<std::uint8_t>(out16, out16 + 4),
                  std::vector<std::uint8_t>(want16, want16 + 4));
        EXPECT_EQ(ReadLe16(out16 + 1), c.le16);
    }
}

TEST(Endian, AppendsAfterWhatIsThere) {
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    AppendLe32(out, 0xFE7FFF80u);
    AppendLe16(out, static_cast<std::uint16_t>(std::int16_t{-2}));  // a sample, as WAV holds it
    EXPECT_EQ(out,
              (std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0x80, 0xFF, 0x7F, 0xFE, 0xFE, 0xFF}));
}

}  // namespace
}  // namespace mf
