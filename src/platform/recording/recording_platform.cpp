/*
 * Implements the test double's platform calls with plain tables instead of devices. Each loaded
 * picture or sound takes the next number from its own counter and is entered in a map under that
 * number. Draws are appended to `draws` with the blend state and frame taken from PlatformCommon,
 * and sound calls on a live handle are appended to `soundCalls`. Until ServeFiles installs a
 * table, files come from PlatformCommon's file layer; after that FileOpen, OpenSavedFile and the
 * loaders read only from the table, looked up by FileKey. Faked pictures and sounds are checked
 * before any file is read.
 */
#include "platform/recording/recording_platform.h"

#include <cctype>
#include <utility>

#include "platform/png_codec.h"

namespace mf {

RecordingPlatform::RecordingPlatform(const PlatformOptions& options) : PlatformCommon(options) {
    scripted_input_ = true;  // there are no devices: input is whatever the test scripts
}

void RecordingPlatform::FakeImage(const std::string& path, int width, int height) {
    fakeImages_[path] = {width, height};
}

void RecordingPlatform::FakeSound(const std::string& path) { fakeSounds_[path] = true; }

// Joins the components the file layer accepts, so "Data/Pic.PNG" and "data\pic.png" both become
// "data\pic.png"; a path the layer refuses gives an empty string.
std::string RecordingPlatform::FileKey(const char* path) {
    std::vector<std::string> components;
    if (path == nullptr || !FileLayer::SplitGamePath(path, components)) return {};
    std::string key;
    for (const std::string& c : components) {
        if (!key.empty()) key += '\\';
        // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative
        // values.
        for (char ch : c) key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return key;
}

const std::vector<std::uint8_t>* RecordingPlatform::ServedFile(const char* path) const {
    // Dereferences the table without a check, so this is called only after the callers have seen
    // that a table is served.
    const auto served = servedFiles_->find(FileKey(path));
    return served == servedFiles_->end() ? nullptr : &served->second;
}

FileHandle RecordingPlatform::FileOpen(const char* path) {
    if (!servedFiles_) return PlatformCommon::FileOpen(path);
    const std::vector<std::uint8_t>* bytes = ServedFile(path);
    // A path missing from a served table is kNoFile; the disk is not tried as a fallback.
    return bytes == nullptr ? kNoFile : FileHandle{files_.OpenBytes(*bytes)};
}

// A tree served from memory serves the saved files too, by their names in any letter case.
FileHandle RecordingPlatform::OpenSavedFile(const char* name) {
    if (!servedFiles_) return PlatformCommon::OpenSavedFile(name);
    // Only bare names are looked up, so a name with directory parts gets kNoFile.
    return IsPlainFileName(name) ? FileOpen(name) : kNoFile;
}

bool RecordingPlatform::ReadWholeFile(const char* path, std::vector<std::uint8_t>& out) {
    if (!servedFiles_) return files_.ReadAll(path, out);
    const std::vector<std::uint8_t>* bytes = ServedFile(path);
    if (bytes == nullptr) return false;
    // The bytes are copied out, so a later change to the shared table does not alter what this
    // read returned.
    out = *bytes;
    return true;
}

void RecordingPlatform::SetSoundPlaying(SoundHandle handle, bool playing) {
    // An unknown handle is ignored, and nothing is logged to soundCalls.
    auto it = sounds_.find(Number(handle));
    if (it != sounds_.end()) it->second.playing = playing;
}

std::string RecordingPlatform::ImagePath(ImageHandle handle) const {
    auto it = images_.find(Number(handle));
    return it == images_.end() ? std::string() : it->second.path;
}

std::string RecordingPlatform::SoundPath(SoundHandle handle) const {
    auto it = sounds_.find(Number(handle));
    return it == sounds_.end() ? std::string() : it->second.path;
}

int RecordingPlatform::SoundVolume(SoundHandle handle) const {
    auto it = sounds_.find(Number(handle));
    return it == sounds_.end() ? -1 : it->second.volume;
}

int RecordingPlatform::SoundLoopPosition(SoundHandle handle) const {
    auto it = sounds_.find(Number(handle));
    return it == sounds_.end() ? -1 : it->second.loopMs;
}

void RecordingPlatform::SetWindowTitle(const char* title) { windowTitle = title; }

// The requested mode is ignored; the call fails only while failScreenMode is set.
int RecordingPlatform::SetScreenMode(int, int, int, int) { return failScreenMode ? -1 : 0; }

void RecordingPlatform::SetWindowed(bool w) { windowed = w; }

void RecordingPlatform::SetWindowIcon(int resourceId) { windowIcon = resourceId; }

int RecordingPlatform::InitPlatform() {
    if (failInit) return -1;
    initialised = true;
    return 0;
}

void RecordingPlatform::ShowSystemCursor(bool visible) { systemCursorVisible = visible; }

void RecordingPlatform::Present() { ++presents; }

// Reports 1 once the window has been closed, which is how a run loop learns to stop.
int RecordingPlatform::ProcessMessages() { return closed_ ? 1 : 0; }

void RecordingPlatform::ShutdownPlatform() {
    shutDown = true;
    // Releasing everything makes LiveImageCount and LiveSoundCount read 0 after shutdown.
    DeleteAllImages();
    DeleteAllSounds();
}

void RecordingPlatform::SleepMs(int ms) {
    sleeps.push_back(ms);
    // Every request is logged, but only a positive one moves the clock: SleepMs(16) from 1000
    // gives 1016, while SleepMs(-5) is logged and leaves the clock alone.
    if (ms > 0) clockMs += ms;
}

bool RecordingPlatform::ImageFileSize(const char* path, int& width, int& height) {
    // Fakes match the path string exactly, not by FileKey, so a different case or separator falls
    // through to the file.
    auto fake = fakeImages_.find(path);
    if (fake != fakeImages_.end()) {
        width = fake->second.first;
        height = fake->second.second;
        return true;
    }
    std::vector<std::uint8_t> bytes;
    // Without a fake, the whole PNG is read and decoded just to learn its size.
    if (!ReadWholeFile(path, bytes)) return false;
    RgbaImage image;
    if (!DecodePng(bytes.data(), bytes.size(), image)) return false;
    width = image.width;
    height = image.height;
    return true;
}

ImageHandle RecordingPlatform::LoadImage(const char* path) {
    int w = 0;
    int h = 0;
    if (!ImageFileSize(path, w, h)) return kImageLoadFailed;
    // Numbers start at 1 and are never reused after a delete, so kNoImage (0) and kImageLoadFailed
    // (-1) are not handed out.
    const int handle = nextImage_++;
    images_[handle] = FakeImageInfo{path, w, h};
    return ImageHandle{handle};
}

int RecordingPlatform::LoadImageGrid(const char* path, int count, int columns, int rows, int width,
                                     int height, ImageHandle* handles) {
    // Every check runs before any handle is written, so on -1 the caller's array is untouched.
    if (!IsValidGridRequest(count, columns, rows, width, height, handles)) return -1;
    int w = 0;
    int h = 0;
    if (!ImageFileSize(path, w, h)) return -1;
    if (!GridFitsPicture(count, columns, width, height, w, h)) return -1;
    for (int i = 0; i < count; ++i) {
        const int handle = nextImage_++;
        // Each cell is logged under the file's path plus "#" and its index, with the cell's size.
        // For example, three cells of "a.png" become "a.png#0" to "a.png#2" on consecutive
        // handles.
        images_[handle] = FakeImageInfo{std::string(path) + "#" + std::to_string(i), width, height};
        handles[i] = ImageHandle{handle};
    }
    return 0;
}

int RecordingPlatform::ImageSize(ImageHandle handle, int* width, int* height) {
    auto it = images_.find(Number(handle));
    if (it == images_.end()) return -1;
    // Either output pointer may be null, and then only the other is filled.
    if (width != nullptr) *width = it->second.width;
    if (height != nullptr) *height = it->second.height;
    return 0;
}

int RecordingPlatform::DeleteImage(ImageHandle handle) {
    return images_.erase(Number(handle)) > 0 ? 0 : -1;
}

void RecordingPlatform::DeleteAllImages() { images_.clear(); }

// The blend state and frame are captured when the draw is made, so a later SetBlendMode does not
// change what earlier entries show.
DrawCall RecordingPlatform::Begin(DrawKind kind, ImageHandle handle) const {
    DrawCall c;
    c.kind = kind;
    c.handle = handle;
    c.blendMode = blendMode_;
    c.blendParam = blendParam_;
    c.frame = frame_;
    return c;
}

// The transparent flag is not recorded for any draw kind.
void RecordingPlatform::DrawImage(int x, int y, ImageHandle handle, bool) {
    DrawCall c = Begin(DrawKind::Image, handle);
    // Integer positions are stored as floats so every kind shares the same x and y fields.
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
    draws.push_back(c);
}

void RecordingPlatform::DrawImageF(float x, float y, ImageHandle handle, bool) {
    DrawCall c = Begin(DrawKind::ImageF, handle);
    c.x = x;
    c.y = y;
    draws.push_back(c);
}

void RecordingPlatform::DrawImageRotated(int cx, int cy, double scale, double angle,
                                         ImageHandle handle, bool, bool mirror) {
    DrawCall c = Begin(DrawKind::Rotated, handle);
    c.x = static_cast<float>(cx);
    c.y = static_cast<float>(cy);
    c.scale = scale;
    c.angle = angle;
    c.mirror = mirror;
    draws.push_back(c);
}

void RecordingPlatform::DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                                      int y4, ImageHandle handle, bool) {
    DrawCall c = Begin(DrawKind::Quad, handle);
    c.x = static_cast<float>(x1);
    c.y = static_cast<float>(y1);
    c.x2 = x2;
    c.y2 = y2;
    c.x3 = x3;
    c.y3 = y3;
    c.x4 = x4;
    c.y4 = y4;
    draws.push_back(c);
}

void RecordingPlatform::DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled) {
    // A rectangle is logged with kNoImage as its handle.
    DrawCall c = Begin(DrawKind::Rect, kNoImage);
    c.x = static_cast<float>(x1);
    c.y = static_cast<float>(y1);
    c.x2 = x2;
    c.y2 = y2;
    c.colour = colour;
    c.filled = filled;
    draws.push_back(c);
}

SoundHandle RecordingPlatform::LoadSound(const char* path) {
    if (path == nullptr) return kSoundLoadFailed;
    // A faked sound needs no file. Otherwise the file must be readable and not empty, and its
    // contents are never decoded.
    if (fakeSounds_.count(path) == 0) {
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(path, bytes) || bytes.empty()) return kSoundLoadFailed;
    }
    const int handle = nextSound_++;
    // A new sound starts stopped, at volume 255, with a loop position of 0.
    sounds_[handle] = FakeSoundInfo{path, false, 255, 0};
    return SoundHandle{handle};
}

// The restart flag is ignored: playing is set and the call is logged either way.
int RecordingPlatform::PlaySound(SoundHandle handle, bool) {
    auto it = sounds_.find(Number(handle));
    if (it == sounds_.end()) return -1;
    it->second.playing = true;
    // The path is copied into the log entry when the call is made.
    soundCalls.push_back({SoundCallKind::Play, handle, 0, it->second.path});
    return 0;
}

int RecordingPlatform::StopSound(SoundHandle handle) {
    auto it = sounds_.find(Number(handle));
    if (it == sounds_.end()) return -1;
    it->second.playing = false;
    soundCalls.push_back({SoundCallKind::Stop, handle, 0, it->second.path});
    return 0;
}

int RecordingPlatform::IsSoundPlaying(SoundHandle handle) {
    auto it = sounds_.find(Number(handle));
    if (it == sounds_.end()) return -1;
    return it->second.playing ? 1 : 0;
}

int RecordingPlatform::SetSoundVolume(int volume, SoundHandle handle) {
    auto it = sounds_.find(Number(handle));
    if (it == sounds_.end()) return -1;
    it->second.volume = volume;
    soundCalls.push_back({SoundCallKind::Volume, handle, volume, it->second.path});
    return 0;
}

int RecordingPlatform::SetSoundLoopPosition(int milliseconds, SoundHandle handle) {
    auto it = sounds_.find(Number(handle));
    if (it == sounds_.end()) return -1;
    it->second.loopMs = milliseconds;
    soundCalls.push_back({SoundCallKind::LoopPosition, handle, milliseconds, it->second.path});
    return 0;
}

int RecordingPlatform::DeleteSound(SoundHandle handle) {
    if (sounds_.erase(Number(handle)) == 0) return -1;
    // A Delete entry carries no path, and an unknown handle logs nothing.
    soundCalls.push_back({SoundCallKind::Delete, handle, 0});
    return 0;
}

// Unlike DeleteSound, clearing everything logs no sound calls.
void RecordingPlatform::DeleteAllSounds() { sounds_.clear(); }

}  // namespace mf
