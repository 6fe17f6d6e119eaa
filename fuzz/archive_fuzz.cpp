// libFuzzer target for the archive reader: the header and tables, member lookup, member reads
// and the decompressor, all on bytes from the fuzzer. Built and run by fuzz/run.sh.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/endian.h"
#include "platform/archive/archive_format.h"
#include "platform/archive/archive_reader.h"

using namespace mf::archive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The decompressor on its own, with the stated size taken from the block.
    if (size >= 9) {
        std::vector<std::uint8_t> out;
        Decompress(data, size, mf::ReadLe32(data) & 0xFFFFF, out);
    }
    // The whole archive, opened with the game's key (seeds are packed with it) and the
    // fallback key.
    for (const char* key : {"marshlight", ""}) {
        auto archive =
            Archive::Open(MakeMemorySource(std::vector<std::uint8_t>(data, data + size)), key);
        if (!archive) continue;
        Member m;
        std::vector<std::uint8_t> bytes;
        for (const auto& path : std::vector<std::vector<std::string>>{
                 {"graphic", "div", "num32_02.txt"},
                 {"AUDIO", "SE", "GLASS000.WAV"},
                 {"graphic", "..", "graphic", ".", "plain", "x.png"},
                 {"", "a"},
             }) {
            if (archive->Find(path, m)) archive->Read(m, bytes);
        }
        std::vector<std::pair<std::string, Member>> members;
        archive->List(members);
        int reads = 0;
        for (const auto& [name, member] : members) {
            if (++reads > 64) break;
            archive->Read(member, bytes);
        }
    }
    return 0;
}
