// The data archive: decompression speed and compression ratio on the shipped data, and reading
// every shipped file through the archive against reading the loose files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive_writer.h"
#include "platform/archive/archive_format.h"
#include "platform/file_layer.h"

namespace fs = std::filesystem;
using namespace mf;

namespace {

const fs::path kData = fs::path(MF_SOURCE_DIR) / "data";

std::vector<std::string> ShippedPaths() {
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(kData)) {
        if (!e.is_regular_file()) continue;
        std::string p = "data/" + fs::relative(e.path(), kData).generic_string();
        for (char& c : p) {
            if (c == '/') c = '\\';
        }
        paths.push_back(p);
    }
    return paths;
}

// The packed form of each shipped file, kept with its unpacked length so Decompress can be told
// the size to expect. It also holds the byte totals that BM_Decompress reports.
struct Blocks {
    std::vector<std::vector<std::uint8_t>> packed;
    std::vector<std::uint32_t> sizes;
    std::uint64_t original = 0;
    std::uint64_t compressed = 0;
};

const Blocks& ShippedBlocks() {
    // Built once, on the first call, by a function-local static. Every run of BM_Decompress
    // therefore shares the same blocks, and the compressing happens before any timed loop.
    static const Blocks blocks = [] {
        Blocks b;
        for (const auto& e : fs::recursive_directory_iterator(kData)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            b.packed.push_back(archive::Compress(bytes.data(), bytes.size()));
            b.sizes.push_back(static_cast<std::uint32_t>(bytes.size()));
            b.original += bytes.size();
            // A block that packs larger than its input counts at its original size. For example,
            // 100 bytes packing to 110 adds 100, so no file can push the ratio above its own size.
            b.compressed += std::min(b.packed.back().size(), bytes.size());
        }
        return b;
    }();
    return blocks;
}

void BM_Decompress(benchmark::State& state) {
    const Blocks& b = ShippedBlocks();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < b.packed.size(); ++i) {
            // out is reused across blocks, and b.sizes[i] is the length this block must unpack to.
            archive::Decompress(b.packed[i].data(), b.packed[i].size(), b.sizes[i], out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Throughput is counted in unpacked bytes: iterations times the total size of the shipped
    // files.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.original));
    // For example, 40 MB of files that pack to 10 MB report a ratio of 0.25.
    state.counters["ratio"] = static_cast<double>(b.compressed) / static_cast<double>(b.original);
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond);

void BM_Compress(benchmark::State& state) {
    const fs::path text = kData / "graphic" / "div";
    std::vector<std::uint8_t> bytes;
    // Every entry of graphic/div is joined into one buffer, which is then compressed as a single
    // input.
    for (const auto& e : fs::directory_iterator(text)) {
        std::ifstream in(e.path(), std::ios::binary);
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), {});
    }
    for (auto _ : state) benchmark::DoNotOptimize(archive::Compress(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

void ReadEverything(benchmark::State& state, FileLayer& files) {
    const auto paths = ShippedPaths();
    std::vector<std::uint8_t> bytes;
    std::uint64_t total = 0;
    for (auto _ : state) {
        // Reset on each pass, so the bytes reported after the loop are those of one pass.
        total = 0;
        for (const auto& p : paths) {
            if (!files.ReadAll(p.c_str(), bytes)) state.SkipWithError(("cannot read " + p).c_str());
            total += bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
    state.counters["files"] = static_cast<double>(paths.size());
}

void BM_ReadAllLoose(benchmark::State& state) {
    FileLayer files(MF_SOURCE_DIR);
    files.SetArchiveExtension("qdt");
    ReadEverything(state, files);
}
BENCHMARK(BM_ReadAllLoose)->Unit(benchmark::kMillisecond);

void BM_ReadAllFromArchive(benchmark::State& state) {
    // The archive is packed from the same tree and written here as data.qdt before timing starts.
    // A FileLayer rooted at this directory then reads the same paths through the archive, using
    // the key it was packed with.
    const fs::path dir = fs::temp_directory_path() / "marrowfen-archive-bench";
    fs::create_directories(dir);
    archive::PackNode tree;
    std::string error;
    std::vector<std::uint8_t> bytes;
    if (!archive::ReadTree(kData, tree, error) ||
        !archive::BuildArchive(tree, "marshlight", bytes, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ofstream(dir / "data.qdt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    FileLayer files(dir);
    files.SetArchiveExtension("qdt");
    files.SetArchiveKey("marshlight");
    ReadEverything(state, files);
    // The temporary archive is deleted only after all timed passes are done.
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadAllFromArchive)->Unit(benchmark::kMillisecond);

}  // namespace
