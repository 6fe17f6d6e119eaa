// The keyed data archive ("qdt"): everything the reader and the packing tool must agree on.
//
// Layout: a 24-byte header, member data, then one tables block (names, file entries, directory
// entries). Every byte of the file is stored XOR-ed with a 12-byte key by its file offset.
// Members are stored as they are or compressed with an escape-byte LZ code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mf::archive {

using Key = std::array<std::uint8_t, 12>;

constexpr std::uint16_t kMagic = 0x5844;  // "DX" read as a little-endian 16-bit number
constexpr std::uint16_t kVersion = 3;
constexpr std::uint16_t kMaxVersion = 3;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kFileEntrySizeOld = 40;  // versions below 2
constexpr std::size_t kFileEntrySize = 44;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kDirectoryAttribute = 0x10;
constexpr std::uint32_t kArchiveAttribute = 0x20;
constexpr std::uint8_t kFillerByte = 0xAA;
constexpr std::size_t kCompressedHeaderSize = 9;

// Members and tables larger than this are refused: no game file comes close, and a hostile
// size field must not make the reader allocate gigabytes.
constexpr std::uint32_t kMaxMemberSize = 512u * 1024u * 1024u;

// The 12-byte key of a key string (the string repeated to 12 bytes, or filler bytes without
// one, each byte then transformed by an operation fixed for its position).
Key DeriveKey(const std::string& keyString);
// The key tried when the header does not check out with the given one.
Key FallbackKey();

// XORs bytes that start at file offset `offset` with the key.
void Scramble(std::uint8_t* bytes, std::size_t count, std::uint64_t offset, const Key& key);

// The form names are compared in: ASCII a-z upper-cased, double-byte characters kept.
std::string SearchForm(const std::string& name);
std::uint16_t NameChecksum(const std::string& searchForm);
// Bytes of one name copy, zero-padded to a multiple of 4 with at least one zero byte.
std::size_t PaddedNameLength(std::size_t length);

// Decodes a compressed block (header included) into exactly `expectedSize` bytes; false on any
// inconsistency (sizes that disagree, a reference before the start, a length past the end, a
// stream that ends inside a code).
bool Decompress(const std::uint8_t* block, std::size_t blockLength, std::uint32_t expectedSize,
                std::vector<std::uint8_t>& out);
// Encodes bytes as a compressed block (header included).
std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size);

}  // namespace mf::archive
