// The one door between the game and the machine. Everything the game shows, plays, reads or
// samples goes through these operations; the SDL backend does it for real and the recording
// backend fakes it for tests. Results follow the game's own conventions: 0 on success, -1 on
// failure, 0 as "no handle" for images and files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mf {

// Blend modes of SetBlendMode / GetBlendMode.
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdd = 2;

// Mouse button bits of GetMouseButtons.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;

// Back buffer size.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class Platform {
  public:
    virtual ~Platform() = default;

    // --- Window and frame -------------------------------------------------------------
    virtual void SetWindowTitle(const char* title) = 0;
    virtual void SetPlatformLog(bool enabled) = 0;
    // Non-zero when the mode cannot be used.
    virtual int SetScreenMode(int width, int height, int bits, int refreshRate) = 0;
    virtual void SetWindowed(bool windowed) = 0;
    virtual void SetWindowIcon(int resourceId) = 0;
    // -1 when the window (or the headless back buffer) cannot be set up.
    virtual int InitPlatform() = 0;
    virtual void SetDrawFilter(bool bilinear) = 0;
    virtual void SetDrawTarget(int target) = 0;  // 0 = the back buffer
    virtual void ShowSystemCursor(bool visible) = 0;
    virtual void Present() = 0;
    // Non-zero once the window was closed (or the process asked to stop); it stays non-zero.
    virtual int ProcessMessages() = 0;
    virtual void ShutdownPlatform() = 0;

    // --- Clock -------------------------------------------------------------------------
    virtual int NowMs() = 0;
    virtual void SleepMs(int ms) = 0;

    // --- Data files (loose or archived), read line by line -----------------------------
    virtual int FileOpen(const char* path, int async) = 0;  // 0 when missing
    virtual void FileClose(int handle) = 0;
    virtual int FileSeek(int handle, long offset, int origin) = 0;  // -1 on failure
    virtual int FileAtEnd(int handle) = 0;
    // Length of the line read without its CR LF, or -1 when nothing was left.
    virtual int FileReadLine(char* buffer, int size, int handle) = 0;
    virtual void SetArchiveExtension(const char* extension) = 0;
    virtual void SetArchiveKey(const char* key) = 0;

    // --- Saved files beside the program (plain files, never archived) ------------------
    // A name is found in any letter case, as a copy made on a system that ignores case has it;
    // a file spelled exactly wins, and a rewrite keeps the name it was found under.
    // Reads at most `capacity` bytes; returns the count read or -1 when the file is missing.
    virtual long ReadSavedFile(const char* name, void* buffer, std::size_t capacity) = 0;
    // Opens a saved file for reading line by line, like FileOpen: a handle, or 0.
    virtual int OpenSavedFile(const char* name) = 0;
    // Replaces the file as a whole; on failure the previous file is left as it was.
    virtual int WriteSavedFile(const char* name, const void* data, std::size_t size) = 0;

    // --- Images -------------------------------------------------------------------------
    virtual int LoadImage(const char* path, int async) = 0;  // handle, or -1
    // Cuts `count` cells of width x height in reading order; -1 on failure.
    virtual int LoadImageGrid(const char* path, int count, int columns, int rows, int width,
                              int height, int* handles, int async) = 0;
    virtual int ImageSize(int handle, int* width, int* height) = 0;
    // A hint for backends that decode pictures in the background: this one is drawn first (a
    // scene's scenery), so decode it before the pictures loaded ahead of it.
    virtual void DecodeSoon(int handle) { (void)handle; }
    virtual int DeleteImage(int handle) = 0;
    virtual void DeleteAllImages() = 0;
    virtual void DrawImage(int x, int y, int handle, bool transparent) = 0;
    virtual void DrawImageF(float x, float y, int handle, bool transparent) = 0;
    virtual void DrawImageRotated(int cx, int cy, double scale, double angle, int handle,
                                  bool transparent, bool mirror) = 0;
    // Corners: top-left, top-right, bottom-right, bottom-left of the image.
    virtual void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                               int handle, bool transparent) = 0;
    // End coordinates are exclusive.
    virtual void DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled) = 0;
    virtual int MakeColor(int red, int green, int blue) = 0;
    virtual void SetBlendMode(int mode, int parameter) = 0;
    virtual void GetBlendMode(int* mode, int* parameter) = 0;

    // --- Sound --------------------------------------------------------------------------
    virtual int LoadSound(const char* path, int bufferCount, int reserved) = 0;  // or -1
    virtual int PlaySound(int handle, bool restart) = 0;
    virtual int StopSound(int handle) = 0;
    virtual int IsSoundPlaying(int handle) = 0;              // 1 playing, 0 not, -1 bad handle
    virtual int SetSoundVolume(int volume, int handle) = 0;  // 0-255
    virtual int SetSoundLoopPosition(int milliseconds, int handle) = 0;
    virtual int DeleteSound(int handle) = 0;
    virtual void DeleteAllSounds() = 0;

    // --- Input --------------------------------------------------------------------------
    // Called once at the start of every frame's input read: the frame counter advances and
    // the state that the getters below report is taken for this frame.
    virtual void SampleInput() = 0;
    // Frames counted by SampleInput so far (frame 1 is the first); 0 where nothing counts.
    virtual int FrameNumber() { return 0; }
    virtual int GetMouseButtons() = 0;
    virtual int GetWheelDelta(bool clear) = 0;
    virtual void GetKeyboardState(std::uint8_t keys[256]) = 0;
    virtual void GetMousePosition(int* x, int* y) = 0;
    virtual void SetMousePosition(int x, int y) = 0;

    // --- Random -------------------------------------------------------------------------
    virtual int Random(int n) = 0;  // 0..n inclusive
    // Draws taken from the run's seed so far; and the numbers put back to where they stood after
    // that many draws (a stage list starts each of its stages from the same numbers).
    virtual std::uint64_t RandomDraws() const = 0;
    virtual void RewindRandom(std::uint64_t draws) = 0;
};

}  // namespace mf
