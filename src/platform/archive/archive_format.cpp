/*
 * Implements what the archive's reader and packer share: the key and the XOR it applies by file
 * offset, the upper-cased search form and checksum that names are matched by, and the escape-byte
 * LZ code used for members. Compress picks the rarest byte as the escape and walks the input with
 * hash chains (Matcher) and one step of lazy matching. It writes literals or escape-led match
 * codes behind a 9-byte header. Decompress reverses that code and checks every field against the
 * block and the promised size. Scramble is its own inverse, so the same call both encodes and
 * decodes once it has the file offset.
 */
#include "platform/archive/archive_format.h"

#include <algorithm>

#include "core/endian.h"

namespace mf::archive {

namespace {

// The shift happens in int after promotion, and the cast drops the bits pushed past bit 7. Every
// caller passes 1 to 7 bits.
std::uint8_t RotateLeft(std::uint8_t b, int bits) {
    return static_cast<std::uint8_t>((b << bits) | (b >> (8 - bits)));
}

// The per-position operations of the key. Changing any of them makes every existing archive
// unreadable, so they belong to the format version.
std::uint8_t TransformKeyByte(std::uint8_t b, int position) {
    // Positions 0 to 10 each have their own operation; position 11, the last key byte, falls to
    // the default.
    switch (position) {
        case 0:
            return static_cast<std::uint8_t>(~b);
        case 1:
            return RotateLeft(b, 3);
        case 2:
            return static_cast<std::uint8_t>(b ^ 0x5C);
        case 3:
            return static_cast<std::uint8_t>(~RotateLeft(b, 1));
        case 4:
            return static_cast<std::uint8_t>(RotateLeft(b, 5) ^ 0xA3);
        case 5:
            return static_cast<std::uint8_t>(b ^ 0x3E);
        case 6:
            return static_cast<std::uint8_t>(~b ^ 0x71);
        case 7:
            return RotateLeft(b, 2);
        case 8:
            return static_cast<std::uint8_t>(RotateLeft(b, 7) ^ 0xC9);
        case 9:
            return static_cast<std::uint8_t>(~RotateLeft(b, 4));
        case 10:
            return static_cast<std::uint8_t>(b ^ 0x96);
        default:
            return static_cast<std::uint8_t>(~RotateLeft(b, 6) ^ 0x2D);
    }
}

// The longest match one code can express. Thirteen length bits (five in the code byte, eight in
// the extra byte) give 0 to 8191, and the code stores the length minus kMinMatch.
constexpr std::uint32_t kMaxMatch = 8191 + 4;
constexpr std::uint32_t kMinMatch = 4;
// A 3-byte distance field holds distance minus 1 up to 0xFFFFFF. The search window below is the
// tighter of the two bounds.
constexpr std::uint32_t kMaxDistance = 1u << 24;
constexpr std::uint32_t kSearchWindow = 1u << 20;
constexpr int kChainDepth = 48;
constexpr int kHashBits = 16;

// Hashes the next four bytes, read little-endian, keeping the top kHashBits bits as an index into
// Matcher::head.
std::uint32_t Hash4(const std::uint8_t* p) {
    return (ReadLe32(p) * 2654435761u) >> (32 - kHashBits);
}

// Counts the bytes of the stored field, distance minus 1. Distance 256 gives field 255 and 1 byte;
// distance 257 gives 256 and 2 bytes.
int DistanceBytes(std::uint32_t distance) {
    const std::uint32_t field = distance - 1;
    return field < 0x100 ? 1 : (field < 0x10000 ? 2 : 3);
}

// A match costs the escape byte and the code byte, one extra length byte once length minus 4
// reaches 32, and the distance field. Length 4 at distance 300 costs 2+0+2 = 4, which is not below
// 4, so Find rejects it. At distance 100 it costs 3 and is kept.
std::uint32_t MatchCost(std::uint32_t length, std::uint32_t distance) {
    return 2 + (length - kMinMatch >= 32 ? 1 : 0) +
           static_cast<std::uint32_t>(DistanceBytes(distance));
}

// head holds the latest position for each hash, and prev links each position to the previous one
// with the same hash, with -1 ending a chain. A walk from head therefore meets nearer positions
// first.
struct Matcher {
    const std::uint8_t* data;
    std::size_t size;
    std::vector<std::int64_t> head;
    std::vector<std::int64_t> prev;

    Matcher(const std::uint8_t* d, std::size_t n)
        : data(d), size(n), head(1u << kHashBits, -1), prev(n, -1) {}

    void Insert(std::size_t i) {
        // The last three positions have no four bytes to hash, so they never enter a chain.
        if (i + 4 > size) return;
        const std::uint32_t h = Hash4(data + i);
        prev[i] = head[h];
        head[h] = static_cast<std::int64_t>(i);
    }

    // The longest earlier match at i (length 0 when none pays off).
    void Find(std::size_t i, std::uint32_t& bestLength, std::uint32_t& bestDistance) const {
        bestLength = 0;
        bestDistance = 0;
        if (i + kMinMatch > size) return;
        const std::uint32_t limit =
            static_cast<std::uint32_t>(std::min<std::size_t>(kMaxMatch, size - i));
        // Different byte runs can share a hash, so each candidate is compared byte by byte.
        std::int64_t j = head[Hash4(data + i)];
        for (int depth = 0; j >= 0 && depth < kChainDepth;
             ++depth, j = prev[static_cast<std::size_t>(j)]) {
            const std::size_t distance = i - static_cast<std::size_t>(j);
            // Chains run from nearer to farther positions, so once one candidate is too far, every
            // later one is too.
            if (distance > kSearchWindow || distance > kMaxDistance) break;
            const std::uint8_t* a = data + j;
            const std::uint8_t* b = data + i;
            std::uint32_t length = 0;
            while (length < limit && a[length] == b[length]) ++length;
            if (length >= kMinMatch && length > bestLength &&
                MatchCost(length, static_cast<std::uint32_t>(distance)) < length) {
                bestLength = length;
                bestDistance = static_cast<std::uint32_t>(distance);
                // A match that reaches the limit cannot be beaten by a later candidate.
                if (length == limit) break;
            }
        }
    }
};

}  // namespace

// Key byte i comes from character i mod length, so "abc" supplies a, b, c, a, b, c and so on to
// all 12 positions. Each byte then passes through the operation for its position.
Key DeriveKey(const std::string& keyString) {
    Key key;
    for (int i = 0; i < 12; ++i) {
        const std::uint8_t raw =
            keyString.empty() ? kFillerByte
                              : static_cast<std::uint8_t>(
                                    keyString[static_cast<std::size_t>(i) % keyString.size()]);
        key[static_cast<std::size_t>(i)] = TransformKeyByte(raw, i);
    }
    return key;
}

// Open tries this key second, when the given key's header lacks the magic.
Key FallbackKey() { return DeriveKey(std::string()); }

void Scramble(std::uint8_t* bytes, std::size_t count, std::uint64_t offset, const Key& key) {
    // The key index follows the absolute file offset, so any range can be processed on its own:
    // bytes starting at offset 26 start at key[2].
    std::size_t k = static_cast<std::size_t>(offset % 12);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] ^= key[k];
        if (++k == 12) k = 0;
    }
}

std::string SearchForm(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(name[i]);
        // These are the lead-byte ranges of double-byte characters.
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            // A double-byte character: its trail byte may look like a letter, keep both.
            out.push_back(name[i]);
            // A lead byte that ends the name is copied alone.
            if (i + 1 < name.size()) out.push_back(name[++i]);
        } else if (c >= 'a' && c <= 'z') {
            // Only ASCII a-z changes; every other byte passes through as it is.
            out.push_back(static_cast<char>(c - 'a' + 'A'));
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

// The byte sum is kept modulo 65536. Stored with each name, it lets most mismatches be rejected
// before the bytes are compared.
std::uint16_t NameChecksum(const std::string& searchForm) {
    std::uint32_t sum = 0;
    for (char c : searchForm) sum += static_cast<std::uint8_t>(c);
    return static_cast<std::uint16_t>(sum);
}

// Five bytes pad to 8, and 8 bytes pad to 12, so a zero always follows the name.
std::size_t PaddedNameLength(std::size_t length) { return (length / 4 + 1) * 4; }

bool Decompress(const std::uint8_t* block, std::size_t blockLength, std::uint32_t expectedSize,
                std::vector<std::uint8_t>& out) {
    out.clear();
    // The header holds the original size (4 bytes), the block size including the header (4) and
    // the escape byte (1).
    if (block == nullptr || blockLength < kCompressedHeaderSize) return false;
    const std::uint32_t originalSize = ReadLe32(block);
    const std::uint32_t blockSize = ReadLe32(block + 4);
    const std::uint8_t escape = block[8];
    if (originalSize != expectedSize || originalSize > kMaxMemberSize) return false;
    // blockSize may be below blockLength; any bytes after it are ignored.
    if (blockSize < kCompressedHeaderSize || blockSize > blockLength) return false;
    // No code expands more than 8195 bytes out of 3 in: a block claiming more output than that
    // is refused before anything is allocated for it.
    if (originalSize > (static_cast<std::uint64_t>(blockSize) - kCompressedHeaderSize) * 2732u)
        return false;
    out.resize(originalSize);
    std::size_t pos = 0;
    const std::uint8_t* in = block + kCompressedHeaderSize;
    const std::uint8_t* end = block + blockSize;
    // Each step consumes one of three things: a literal byte; the escape twice, for a literal
    // escape; or the escape, a code byte, an optional extra length byte and a 1- to 3-byte
    // distance field.
    while (in < end) {
        const std::uint8_t c = *in++;
        if (c != escape) {
            if (pos >= originalSize) return false;
            out[pos++] = c;
            continue;
        }
        if (in >= end) return false;
        const std::uint8_t d = *in++;
        if (d == escape) {
            if (pos >= originalSize) return false;
            out[pos++] = escape;
            continue;
        }
        // Undoes the encoder's shift: code values at or above the escape were stored one higher,
        // so no code byte equals the escape. With escape 10, a stored 12 means v is 11.
        const std::uint32_t v = d > escape ? d - 1u : d;
        // In the code, bits 3 and up hold the low five length bits, bit 2 says an extra length
        // byte follows, and bits 0-1 hold the distance byte count minus one.
        std::uint32_t length = v >> 3;
        if (v & 4u) {
            if (in >= end) return false;
            length |= static_cast<std::uint32_t>(*in++) << 5;
        }
        length += 4;
        const std::uint32_t fieldBytes = (v & 3u) + 1;
        // Bits 0-1 both set would ask for 4 field bytes, which Compress never writes, so it is
        // refused.
        if (fieldBytes > 3 || static_cast<std::size_t>(end - in) < fieldBytes) return false;
        std::uint32_t field = 0;
        for (std::uint32_t i = 0; i < fieldBytes; ++i)
            field |= static_cast<std::uint32_t>(in[i]) << (8 * i);
        in += fieldBytes;
        const std::size_t distance = static_cast<std::size_t>(field) + 1;
        // A distance beyond pos would reach before the start of the output. The length test keeps
        // the copy inside out.
        if (distance > pos || length > originalSize - pos) return false;
        // Byte by byte: the source may overlap the bytes being written, repeating a pattern.
        for (std::uint32_t i = 0; i < length; ++i, ++pos) out[pos] = out[pos - distance];
    }
    // A stream that ends short of the promised size fails.
    return pos == originalSize;
}

std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size) {
    // The escape is the least frequent value, the lowest one on ties, so the fewest literals need
    // doubling. Its count may be zero.
    std::size_t counts[256] = {};
    for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
    std::uint8_t escape = 0;
    for (int b = 1; b < 256; ++b) {
        if (counts[b] < counts[escape]) escape = static_cast<std::uint8_t>(b);
    }

    // Nine zero bytes hold the header's place until the final sizes are known.
    std::vector<std::uint8_t> out(kCompressedHeaderSize);
    out.reserve(size / 2 + 16);
    auto literal = [&](std::uint8_t c) {
        out.push_back(c);
        if (c == escape) out.push_back(escape);  // an escaped escape byte
    };
    auto match = [&](std::uint32_t length, std::uint32_t distance) {
        // Example: length 40 at distance 300 gives l = 36 and v = 1 | 4 | (4 << 3) = 37. Then come
        // the extra byte 36 >> 5 = 1 and the field 299 in two bytes, five bytes in all.
        const std::uint32_t l = length - kMinMatch;
        const int fieldBytes = DistanceBytes(distance);
        std::uint32_t v = static_cast<std::uint32_t>(fieldBytes - 1);
        if (l >= 32) v |= 4u;
        v |= (l & 31u) << 3;
        out.push_back(escape);
        // v is at most 254 (248 | 4 | 2), so the shifted value still fits a byte.
        out.push_back(static_cast<std::uint8_t>(v < escape ? v : v + 1));
        if (l >= 32) out.push_back(static_cast<std::uint8_t>(l >> 5));
        const std::uint32_t field = distance - 1;
        for (int i = 0; i < fieldBytes; ++i)
            out.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
    };

    Matcher matcher(data, size);
    // insertUpTo(i) also adds every position a previous match skipped over, so later searches can
    // refer into matched spans.
    std::size_t inserted = 0;  // positions below this are in the hash chains
    auto insertUpTo = [&](std::size_t limit) {
        while (inserted < limit) matcher.Insert(inserted++);
    };
    std::size_t i = 0;
    while (i < size) {
        insertUpTo(i);
        std::uint32_t length = 0;
        std::uint32_t distance = 0;
        matcher.Find(i, length, distance);
        // Matches of 64 or more bytes are taken at once, without looking one byte ahead.
        if (length > 0 && length < 64 && i + 1 < size) {
            // One step of lazy matching: a clearly longer match one byte ahead wins.
            insertUpTo(i + 1);
            std::uint32_t nextLength = 0;
            std::uint32_t nextDistance = 0;
            matcher.Find(i + 1, nextLength, nextDistance);
            // Example: with 5 bytes matched at i and 7 at i+1, data[i] goes out as a literal and
            // the 7-byte match is used from i+1.
            if (nextLength > length + 1) {
                literal(data[i]);
                ++i;
                length = nextLength;
                distance = nextDistance;
            }
        }
        if (length > 0) {
            match(length, distance);
            i += length;
        } else {
            literal(data[i]);
            ++i;
        }
    }
    // Both sizes are stored in 32 bits, and the block size counts the header.
    WriteLe32(out.data(), static_cast<std::uint32_t>(size));
    WriteLe32(out.data() + 4, static_cast<std::uint32_t>(out.size()));
    out[8] = escape;
    return out;
}

}  // namespace mf::archive
