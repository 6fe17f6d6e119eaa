#include "platform/platform_common.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace mf {

namespace {
int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
}  // namespace

bool IsPlainFileName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\' || *p == ':') return false;
    }
    return true;
}

bool IsValidGridRequest(int count, int columns, int rows, int width, int height,
                        const ImageHandle* handles) {
    if (handles == nullptr || count < 1 || columns < 1 || rows < 1 || width < 1 || height < 1)
        return false;
    return static_cast<long long>(columns) * rows >= count;
}

bool GridFitsPicture(int count, int columns, int width, int height, int pictureWidth,
                     int pictureHeight) {
    const long long lastRow = (count - 1) / columns;
    const long long usedColumns = count < columns ? count : columns;
    return usedColumns * width <= pictureWidth && (lastRow + 1) * height <= pictureHeight;
}

PlatformCommon::PlatformCommon(const PlatformOptions& options)
    : options_(options),
      files_(options.root),
      scripted_input_(options.scriptedInput),
      recorder_(options.seed),
      shotTaken_(options.screenshots.size(), false),
      rng_(options.seed) {
    script_.Reset(options.inputEvents);
}

FileHandle PlatformCommon::FileOpen(const char* path) { return FileHandle{files_.Open(path)}; }
void PlatformCommon::FileClose(FileHandle handle) { files_.Close(Number(handle)); }
int PlatformCommon::FileSeek(FileHandle handle, long offset, int origin) {
    return files_.Seek(Number(handle), offset, origin);
}
int PlatformCommon::FileAtEnd(FileHandle handle) { return files_.AtEnd(Number(handle)); }
int PlatformCommon::FileReadLine(char* buffer, int size, FileHandle handle) {
    return files_.ReadLine(buffer, size, Number(handle));
}
void PlatformCommon::SetArchiveExtension(const char* extension) {
    files_.SetArchiveExtension(extension);
}
void PlatformCommon::SetArchiveKey(const char* key) { files_.SetArchiveKey(key); }

const std::filesystem::path& PlatformCommon::SaveDir() const {
    return options_.saveDir.empty() ? options_.root : options_.saveDir;
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameAnyCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The regular file called name in dir: spelled exactly, else the first (by byte order) whose
// name differs only in letter case. Empty when there is none.
std::filesystem::path FindAnyCase(const std::filesystem::path& dir, const std::string& name) {
    if (dir.empty()) return {};
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / name, ec)) return dir / name;
    std::string found;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (!SameNameAnyCase(candidate, name) || !it->is_regular_file(ec)) continue;
        if (found.empty() || candidate < found) found = candidate;
    }
    return found.empty() ? std::filesystem::path{} : dir / found;
}

// A saved file is at most this long when opened line by line; the settings are a few lines.
constexpr std::size_t kMaxSavedTextBytes = 1u << 20;

}  // namespace

std::filesystem::path PlatformCommon::FindSavedFile(const char* name) const {
    if (!IsPlainFileName(name)) return {};
    std::filesystem::path file = FindAnyCase(SaveDir(), name);
    // Not written here yet: the copy an older run left beside the program, if any.
    if (file.empty()) file = FindAnyCase(options_.oldSaveDir, name);
    return file;
}

long PlatformCommon::ReadSavedFile(const char* name, void* buffer, std::size_t capacity) {
    const std::filesystem::path file = FindSavedFile(name);
    if (file.empty()) return -1;
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(capacity));
    return static_cast<long>(in.gcount());
}

FileHandle PlatformCommon::OpenSavedFile(const char* name) {
    std::vector<std::uint8_t> bytes(kMaxSavedTextBytes);
    const long got = ReadSavedFile(name, bytes.data(), bytes.size());
    if (got < 0) return kNoFile;
    bytes.resize(static_cast<std::size_t>(got));
    return FileHandle{files_.OpenBytes(std::move(bytes))};
}

namespace {

// MARROWFEN_SAVE_PACE_US: a pause in microseconds between 256-byte pieces of every saved file,
// so the crash tests can kill the game in the middle of a write. Unset for players.
long SaveWritePaceMicroseconds() {
    static const long pace = [] {
        const char* text = std::getenv("MARROWFEN_SAVE_PACE_US");
        if (text == nullptr) return 0L;
        const long v = std::strtol(text, nullptr, 10);
        return v > 0 && v <= 1000000 ? v : 0L;
    }();
    return pace;
}

}  // namespace

int PlatformCommon::WriteSavedFile(const char* name, const void* data, std::size_t size) {
    if (!IsPlainFileName(name)) return -1;
    const std::filesystem::path& dir = SaveDir();
    if (options_.createSaveDir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    // Write beside the old file and swap it in only once the new bytes are safely on disk, so
    // a crash or a full disk never leaves a half-written file behind.
    // A file already there under another letter case is the one rewritten, so no second copy
    // appears beside it.
    std::filesystem::path target = FindAnyCase(dir, name);
    if (target.empty()) target = dir / name;
    const std::filesystem::path temp = dir / (target.filename().string() + ".new");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    bool ok = true;
    const long pace = SaveWritePaceMicroseconds();
    while (done < size) {
        // Paced for the crash tests: small pieces with a pause between them.
        const std::size_t piece = pace > 0 ? std::min<std::size_t>(size - done, 256) : size - done;
        if (pace > 0 && done > 0) ::usleep(static_cast<useconds_t>(pace));
        const ssize_t n = ::write(fd, bytes + done, piece);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        return -1;
    }
    // The rename itself lives in the directory: sync it too, so after a power cut the name
    // points at the new bytes (or still at the old ones), never at nothing.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

void PlatformCommon::SampleInput() {
    ++frame_;
    if (options_.frameLimit > 0 && frame_ > options_.frameLimit) closed_ = true;
    if (scripted_input_) {
        script_.ApplyThrough(frame_, scripted_);
        if (scripted_.closeRequested) WindowClosed();
        recorder_.Note(frame_, scripted_);
    } else {
        SampleDevices();
        InputSnapshot now;
        now.buttons = DeviceMouseButtons();
        DeviceKeys(now.keys);
        DeviceMousePosition(&now.mouseX, &now.mouseY);
        recorder_.Note(frame_, now);
    }
}

void PlatformCommon::WindowClosed() {
    closed_ = true;
    if (!closeRecorded_) recorder_.NoteClose(frame_);
    closeRecorded_ = true;
}

int PlatformCommon::GetMouseButtons() {
    return scripted_input_ ? scripted_.buttons : DeviceMouseButtons();
}

int PlatformCommon::DeviceWheel(bool) { return 0; }

int PlatformCommon::GetWheelDelta(bool clear) {
    int w = 0;
    if (!scripted_input_) {
        w = DeviceWheel(clear);
    } else {
        w = scripted_.wheel;
        if (clear) scripted_.wheel = 0;
    }
    // Taken: the recording adds the steps in the frame they were read in.
    if (clear) recorder_.NoteWheel(frame_, w);
    return w;
}

void PlatformCommon::DeviceKeys(std::uint8_t keys[256]) { std::memset(keys, 0, 256); }

void PlatformCommon::GetKeyboardState(std::uint8_t keys[256]) {
    if (scripted_input_) {
        std::memcpy(keys, scripted_.keys, 256);
    } else {
        DeviceKeys(keys);
    }
}

void PlatformCommon::DeviceMousePosition(int* x, int* y) {
    *x = 0;
    *y = 0;
}

void PlatformCommon::GetMousePosition(int* x, int* y) {
    int mx = 0;
    int my = 0;
    if (scripted_input_) {
        mx = scripted_.mouseX;
        my = scripted_.mouseY;
    } else {
        DeviceMousePosition(&mx, &my);
    }
    if (x != nullptr) *x = mx;
    if (y != nullptr) *y = my;
}

void PlatformCommon::SetMousePosition(int x, int y) {
    if (scripted_input_) {
        scripted_.mouseX = x;
        scripted_.mouseY = y;
    } else {
        DeviceSetMousePosition(x, y);
    }
}

int PlatformCommon::MakeColor(int red, int green, int blue) {
    return (ClampByte(red) << 16) | (ClampByte(green) << 8) | ClampByte(blue);
}

void PlatformCommon::SetBlendMode(int mode, int parameter) {
    blendMode_ = mode;
    blendParam_ = ClampByte(parameter);
}

void PlatformCommon::GetBlendMode(int* mode, int* parameter) {
    if (mode != nullptr) *mode = blendMode_;
    if (parameter != nullptr) *parameter = blendParam_;
}

int PlatformCommon::Random(int n) {
    if (n <= 0) return 0;
    // Scale a 32-bit draw into 0..n; same results on every system for the same seed.
    const std::uint64_t draw = static_cast<std::uint32_t>(rng_());
    ++randomDraws_;
    return static_cast<int>((draw * (static_cast<std::uint64_t>(n) + 1)) >> 32);
}

void PlatformCommon::RewindRandom(std::uint64_t draws) {
    rng_.seed(options_.seed);
    rng_.discard(draws);
    randomDraws_ = draws;
}

bool PlatformCommon::AnyScreenshotForFrame(int frame) const {
    for (const auto& shot : options_.screenshots) {
        if (shot.first == frame) return true;
    }
    for (const auto& shot : requestedShots_) {
        if (shot.first == frame) return true;
    }
    return false;
}

void PlatformCommon::ReportMissedScreenshots() const {
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (!shotTaken_[i]) {
            std::fprintf(
                stderr,
                "marrowfen: screenshot of frame %d was not taken (the run ended at frame %d)\n",
                options_.screenshots[i].first, frame_);
        }
    }
}

}  // namespace mf
