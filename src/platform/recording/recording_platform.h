// The test double: no window, no sound device. It logs every draw call with the blend state it
// was made in, logs every sound call, serves scripted input, runs a virtual clock and can fake
// the size of pictures, so scene logic is testable without a display.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform_common.h"

namespace mf {

enum class DrawKind { Image, ImageF, Rotated, Quad, Rect };

struct DrawCall {
    DrawKind kind = DrawKind::Image;
    ImageHandle handle = kNoImage;
    float x = 0.0f;  // top-left (Image, ImageF), centre (Rotated), first corner (Quad), x1 (Rect)
    float y = 0.0f;
    double scale = 1.0;
    double angle = 0.0;
    bool mirror = false;
    int x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // Quad corners; Rect end in x2, y2
    int colour = 0;
    bool filled = false;
    int blendMode = 0;
    int blendParam = 0;
    int frame = 0;
};

enum class SoundCallKind { Play, Stop, Volume, LoopPosition, Delete };

struct SoundCall {
    SoundCallKind kind = SoundCallKind::Play;
    SoundHandle handle{};
    int value = 0;
    std::string path;  // the sound's file, as it was when the call was made
};

class RecordingPlatform final : public PlatformCommon {
  public:
    explicit RecordingPlatform(const PlatformOptions& options);

    // --- Test controls ---
    std::vector<DrawCall> draws;
    std::vector<SoundCall> soundCalls;
    int clockMs = 1000;  // the virtual clock; SleepMs advances it
    std::vector<int> sleeps;
    bool failScreenMode = false;
    bool failInit = false;
    // Pictures with a faked size load without a file (keyed by the game path as passed).
    void FakeImage(const std::string& path, int width, int height);
    // Sounds that "exist" without a file.
    void FakeSound(const std::string& path);
    // A data tree in memory, keyed by FileKey of the game paths: once served, opens and reads
    // of files (pictures and sounds not faked included) find their bytes in the table and never
    // look at the disk, and a path the table lacks is missing. The table is shared, so whoever
    // filled it may change a file between opens.
    using FileTable = std::map<std::string, std::vector<std::uint8_t>>;
    void ServeFiles(std::shared_ptr<const FileTable> files) { servedFiles_ = std::move(files); }
    // One spelling for a game path: its clean components in lower case, joined by backslashes
    // (empty for a path the file layer refuses), so any case and either separator match.
    static std::string FileKey(const char* path);
    void SetSoundPlaying(SoundHandle handle, bool playing);
    int LiveImageCount() const { return static_cast<int>(images_.size()); }
    int LiveSoundCount() const { return static_cast<int>(sounds_.size()); }
    std::string ImagePath(ImageHandle handle) const;
    std::string SoundPath(SoundHandle handle) const;
    int SoundVolume(SoundHandle handle) const;
    int SoundLoopPosition(SoundHandle handle) const;
    std::string windowTitle;
    bool windowed = false;
    int windowIcon = 0;
    bool initialised = false;
    bool shutDown = false;
    int presents = 0;
    bool systemCursorVisible = true;

    void SetWindowTitle(const char* title) override;
    void SetPlatformLog(bool) override {}
    int SetScreenMode(int width, int height, int bits, int refreshRate) override;
    void SetWindowed(bool windowed) override;
    void SetWindowIcon(int resourceId) override;
    int InitPlatform() override;
    void SetDrawFilter(bool) override {}
    void ShowSystemCursor(bool visible) override;
    void Present() override;
    int ProcessMessages() override;
    void ShutdownPlatform() override;

    FileHandle FileOpen(const char* path) override;
    FileHandle OpenSavedFile(const char* name) override;

    int NowMs() override { return clockMs; }
    void SleepMs(int ms) override;

    ImageHandle LoadImage(const char* path) override;
    int LoadImageGrid(const char* path, int count, int columns, int rows, int width, int height,
                      ImageHandle* handles) override;
    int ImageSize(ImageHandle handle, int* width, int* height) override;
    int DeleteImage(ImageHandle handle) override;
    void DeleteAllImages() override;
    void DrawImage(int x, int y, ImageHandle handle, bool transparent) override;
    void DrawImageF(float x, float y, ImageHandle handle, bool transparent) override;
    void DrawImageRotated(int cx, int cy, double scale, double angle, ImageHandle handle,
                          bool transparent, bool mirror) override;
    void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                       ImageHandle handle, bool transparent) override;
    void DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled) override;

    SoundHandle LoadSound(const char* path) override;
    int PlaySound(SoundHandle handle, bool restart) override;
    int StopSound(SoundHandle handle) override;
    int IsSoundPlaying(SoundHandle handle) override;
    int SetSoundVolume(int volume, SoundHandle handle) override;
    int SetSoundLoopPosition(int milliseconds, SoundHandle handle) override;
    int DeleteSound(SoundHandle handle) override;
    void DeleteAllSounds() override;

  private:
    struct FakeImageInfo {
        std::string path;
        int width = 0;
        int height = 0;
    };
    struct FakeSoundInfo {
        std::string path;
        bool playing = false;
        int volume = 255;
        int loopMs = 0;
    };
    bool ImageFileSize(const char* path, int& width, int& height);
    bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& out);
    // The bytes a served tree holds for the path, or null (only while a tree is served).
    const std::vector<std::uint8_t>* ServedFile(const char* path) const;
    DrawCall Begin(DrawKind kind, ImageHandle handle) const;

    std::map<std::string, std::pair<int, int>> fakeImages_;
    std::map<std::string, bool> fakeSounds_;
    std::shared_ptr<const FileTable> servedFiles_;
    std::map<int, FakeImageInfo> images_;
    std::map<int, FakeSoundInfo> sounds_;
    int nextImage_ = 1;
    int nextSound_ = 1;
};

}  // namespace mf
