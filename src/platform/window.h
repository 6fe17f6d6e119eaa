// The window and the frame's end: set up once at start, shown each frame, closed at the end.
// Headless backends keep a back buffer and no window.
#pragma once

#include <filesystem>

namespace mf {

class Window {
  public:
    virtual ~Window() = default;

    virtual void SetWindowTitle(const char* title) = 0;
    virtual void SetPlatformLog(bool enabled) = 0;
    // Non-zero when the mode cannot be used.
    virtual int SetScreenMode(int width, int height, int bits, int refreshRate) = 0;
    virtual void SetWindowed(bool windowed) = 0;
    virtual void SetWindowIcon(int resourceId) = 0;
    // -1 when the window (or the headless back buffer) cannot be set up.
    virtual int InitPlatform() = 0;
    virtual void ShowSystemCursor(bool visible) = 0;
    virtual void Present() = 0;
    // Non-zero once the window was closed (or the process asked to stop); it stays non-zero.
    virtual int ProcessMessages() = 0;
    virtual void ShutdownPlatform() = 0;
    // Switches between full screen and a window while the game runs (backends with a window).
    virtual void SwitchFullScreen(bool fullScreen) { (void)fullScreen; }
    // Writes the picture of this frame as a PNG once it is drawn (F12).
    virtual void RequestScreenshot(const std::filesystem::path& path) = 0;
};

}  // namespace mf
