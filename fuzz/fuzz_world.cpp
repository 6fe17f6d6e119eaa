/*
 * Builds the temporary data tree that fuzz targets share, then turns it into a recording platform.
 * MakeDataTree copies the shipped text files under a directory named for the process ID and lists
 * pictures and sounds to be faked by size instead. Targets may then edit files (KeepUnitEffects)
 * before ServeFromMemory loads every file into a shared table. PutFile writes into that table once
 * it exists, and onto the disk before that. MakePlatform registers the fakes and the table on each
 * new platform.
 */
#include "fuzz_world.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mf::fuzz {

namespace {

const std::string kTreePrefix = "marrowfen-fuzz-";

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The size of a PNG from its header, without decoding it.
bool PngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    // A file shorter than the 24 bytes that reach the height fails the read and is reported as no
    // size.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    // The width and height are read big-endian at byte offsets 16 and 20. A value of 2^31 or more
    // turns negative in the cast, so the check below rejects it.
    width = static_cast<int>(BigEndian32(header + 16));
    height = static_cast<int>(BigEndian32(header + 20));
    return width > 0 && height > 0;
}

// Memory-backed when the system has it: every input is written and read back.
fs::path TempBase() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

void RemoveTreesOfEndedRuns() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(TempBase(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kTreePrefix, 0) != 0) continue;
        // For "marrowfen-fuzz-1234" this gives 1234. A name without digits gives 0 and is skipped.
        const int pid = std::atoi(name.c_str() + kTreePrefix.size());
        // Only ESRCH, meaning no such process, counts as an ended run. A process that exists but
        // cannot be signalled keeps its tree.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
}

// Every tree of one process has the same pid-based root, so one exit handler covers all of them.
fs::path treeToRemove;

}  // namespace

fs::path SourceData() {
    if (const char* env = std::getenv("MF_SOURCE_DIR")) return fs::path(env) / "data";
    return fs::path(MF_SOURCE_DIR) / "data";
}

std::string GamePath(const fs::path& relative) {
    std::string s = relative.generic_string();
    for (char& c : s) {
        // "graphic/plain/x.png" becomes "graphic\plain\x.png".
        if (c == '/') c = '\\';
    }
    return s;
}

fs::path NativePath(const fs::path& root, const std::string& gamePath) {
    std::string s = gamePath;
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    return root / s;
}

void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteText(const fs::path& file, const std::string& text) {
    // WriteBytes makes no directories, so the parent is created here first.
    fs::create_directories(file.parent_path());
    WriteBytes(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

DataTree MakeDataTree(const std::function<bool(const fs::path& relative)>& skip) {
    const fs::path source = SourceData();
    if (!fs::is_directory(source)) throw std::runtime_error("no data tree at " + source.string());
    DataTree tree;
    RemoveTreesOfEndedRuns();
    tree.root = TempBase() / (kTreePrefix + std::to_string(::getpid()));
    // A second call in the same process wipes the first tree here, because both share one root.
    fs::remove_all(tree.root);
    fs::create_directories(tree.data());
    if (treeToRemove.empty()) {
        treeToRemove = tree.root;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(treeToRemove, ec);
        });
    }
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        if (!e.is_regular_file()) continue;
        const fs::path relative = fs::relative(e.path(), source);
        const std::string path = "data\\" + GamePath(relative);
        const fs::path extension = e.path().extension();
        int width = 0;
        int height = 0;
        if (extension == ".png") {
            // A PNG whose header gives no size is neither faked nor copied.
            if (PngSize(e.path(), width, height)) tree.pictures.push_back({path, width, height});
        } else if (extension == ".wav" || extension == ".ogg") {
            tree.sounds.push_back(path);
        } else if (!skip || !skip(relative)) {
            fs::create_directories((tree.data() / relative).parent_path());
            fs::copy_file(e.path(), tree.data() / relative);
        }
    }
    return tree;
}

void KeepUnitEffects(const fs::path& data) {
    std::string list;
    for (const auto& e : fs::directory_iterator(data / "gameDetail" / "unit")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line != "#EXTRA_DATA_EFFECT") continue;
            // The two lines after each "#EXTRA_DATA_EFFECT" tag are the effect names taken. A name
            // is skipped when the list already holds it followed by CRLF, so two unit files naming
            // one effect add it once.
            for (int i = 0; i < 2 && std::getline(in, line); ++i) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (list.find(line + "\r\n") == std::string::npos) list += line + "\r\n";
            }
        }
    }
    // Only the top level of the unit directory is scanned, and the list is rewritten with CRLF
    // line ends.
    std::ofstream(data / "gameDetail" / "effectGraphic" / "_slotList.txt", std::ios::trunc) << list;
}

void ServeFromMemory(DataTree& tree) {
    tree.files = std::make_shared<RecordingPlatform::FileTable>();
    for (const auto& e : fs::recursive_directory_iterator(tree.data())) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // Keys are built from the same "data\..." form that MakeDataTree uses for pictures and
        // sounds.
        const std::string path = "data\\" + GamePath(fs::relative(e.path(), tree.data()));
        (*tree.files)[RecordingPlatform::FileKey(path.c_str())] = std::move(bytes);
    }
}

void PutFile(const DataTree& tree, const std::string& gamePath, const std::uint8_t* data,
             std::size_t size) {
    if (tree.files) {
        (*tree.files)[RecordingPlatform::FileKey(gamePath.c_str())].assign(data, data + size);
        return;
    }
    const fs::path file = NativePath(tree.root, gamePath);
    if (!fs::exists(file.parent_path())) fs::create_directories(file.parent_path());
    WriteBytes(file, data, size);
}

std::unique_ptr<RecordingPlatform> MakePlatform(const DataTree& tree) {
    PlatformOptions options;
    options.root = tree.root;
    options.headless = true;
    options.seed = 7;
    auto platform = std::make_unique<RecordingPlatform>(options);
    // The fixed seed of 7 gives every platform the same random sequence.
    platform->SetArchiveExtension("");  // loose files only: no archive is looked for
    for (const FakePicture& p : tree.pictures) platform->FakeImage(p.path, p.width, p.height);
    for (const std::string& p : tree.sounds) platform->FakeSound(p);
    // The table is shared rather than rebuilt, so PutFile's changes reach this platform too.
    if (tree.files) platform->ServeFiles(tree.files);
    return platform;
}

}  // namespace mf::fuzz
