#include "testkit/testkit.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/png_codec.h"

namespace mf::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marrowfen-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

namespace {
std::filesystem::path Native(const std::filesystem::path& root, const std::string& gamePath) {
    std::string p = gamePath;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return root / p;
}
}  // namespace

void WriteFile(const std::filesystem::path& root, const std::string& gamePath,
               const std::string& bytes) {
    const std::filesystem::path path = Native(root, gamePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WritePng(const std::filesystem::path& root, const std::string& gamePath, int width, int height,
              unsigned rgba) {
    const std::filesystem::path path = Native(root, gamePath);
    std::filesystem::create_directories(path.parent_path());
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        image.pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        image.pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        image.pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    if (!EncodePngFile(path.string(), image)) throw std::runtime_error("cannot write png");
}

std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

TestGame::TestGame() : TestGame(PlatformOptions{}) {}

TestGame::TestGame(const PlatformOptions& options) {
    PlatformOptions o = options;
    o.root = dir.path();
    platform = std::make_unique<RecordingPlatform>(o);
    game = MakeGame(*platform);
}

std::filesystem::path SourceDir() {
    if (const char* env = std::getenv("MF_SOURCE_DIR")) return env;
#ifdef MF_SOURCE_DIR
    return MF_SOURCE_DIR;
#else
    return std::filesystem::current_path();
#endif
}

}  // namespace mf::test
