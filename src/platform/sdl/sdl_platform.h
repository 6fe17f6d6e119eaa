// The real backend: an SDL2 window (or, headless, SDL's software renderer on an off-screen
// surface), a 1024 x 768 back buffer letterboxed into the window, PNG pictures, our own audio
// mixer, and the mouse and keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/picture_decoder.h"
#include "platform/platform_common.h"

namespace mf {

class SdlPlatform final : public PlatformCommon {
  public:
    explicit SdlPlatform(const PlatformOptions& options);
    ~SdlPlatform() override;

    void SetWindowTitle(const char* title) override;
    void SetPlatformLog(bool enabled) override;
    int SetScreenMode(int width, int height, int bits, int refreshRate) override;
    void SetWindowed(bool windowed) override;
    void SwitchFullScreen(bool fullScreen) override;
    void SetWindowIcon(int resourceId) override;
    int InitPlatform() override;
    void SetDrawFilter(bool bilinear) override;
    void ShowSystemCursor(bool visible) override;
    void Present() override;
    int ProcessMessages() override;
    void ShutdownPlatform() override;

    int NowMs() override;
    void SleepMs(int ms) override;

    ImageHandle LoadImage(const char* path) override;
    int LoadImageGrid(const char* path, int count, int columns, int rows, int width, int height,
                      ImageHandle* handles) override;
    int ImageSize(ImageHandle handle, int* width, int* height) override;
    void DecodeSoon(ImageHandle handle) override;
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

    void SampleInput() override;

  protected:
    void SampleDevices() override;
    int DeviceMouseButtons() override;
    int DeviceWheel(bool clear) override;
    void DeviceKeys(std::uint8_t keys[256]) override;
    void DeviceMousePosition(int* x, int* y) override;
    void DeviceSetMousePosition(int x, int y) override;

  private:
    // A picture, or one cell of a grid. The first time it (or any cell of its grid) is drawn,
    // the textures of the whole grid are made from the sheet's pixels and the sheet is let go;
    // until then the sheet, shared by the grid's cells, holds the file.
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: plain copies need no blending
        std::shared_ptr<PictureSheet> sheet;
        int cellX = 0;  // where the picture sits in its sheet
        int cellY = 0;
        int firstCell = 0;  // the handles of its grid: firstCell .. firstCell + cells - 1
        int cells = 1;
    };

    Image* FindImage(int handle);
    // The picture ready to draw (its texture made), or null when it cannot be drawn.
    Image* DrawableImage(int handle);
    bool MakeTextures(Image& image);
    bool MakeTexture(Image& image, const std::uint8_t* sheetPixels);
    int AddImage(std::shared_ptr<PictureSheet> sheet, int cellX, int cellY, int width, int height);
    std::shared_ptr<PictureSheet> ReadPicture(const char* path);
    bool Rasterising() const;
    void ApplyTextureBlend(const Image& image) const;
    void ApplyDrawBlend() const;
    void DrawMagnified(const Image& image, double left, double top, double w, double h,
                       bool mirror);
    SDL_Rect LetterboxRect() const;
    struct PointScale {
        double pixelsPerPointX = 1.0;
        double pixelsPerPointY = 1.0;
        SDL_Rect box{0, 0, 1, 1};
    };
    PointScale WindowScale() const;
    void TakeScreenshots();
    // Game controllers: opened as they are plugged in, closed as they are pulled out, and read
    // into the keys, buttons and pointer each frame.
    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);
    void ApplyPads();

    std::string title_ = "Marrowfen";
    bool windowed_ = false;
    bool bilinear_ = true;
    bool cursorVisible_ = true;
    int iconResource_ = 0;

    bool sdlStarted_ = false;
    bool padsStarted_ = false;
    std::vector<SDL_GameController*> pads_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* backBuffer_ = nullptr;                // windowed: the render target
    SDL_Surface* headlessSurface_ = nullptr;           // headless: the back buffer itself
    std::unique_ptr<std::uint32_t[]> headlessPixels_;  // ... and its pixels

    std::unordered_map<int, Image> images_;
    int nextImage_ = 1;
    std::unique_ptr<PictureDecoder> decoder_;
    // The sheets of pictures still loaded, by the path they were loaded from.
    std::unordered_map<std::string, std::weak_ptr<PictureSheet>> sheetsByPath_;
    std::size_t sheetsPruneAt_ = 256;

    int wheel_ = 0;
    int deviceButtons_ = 0;
    int deviceX_ = 0;
    int deviceY_ = 0;
    std::uint8_t deviceKeys_[256] = {};

    // Sound: mixed by the audio device's callback, or pumped once per frame without a device.
    void OpenAudio();
    void CloseAudio();
    void WriteRecordedAudio();
    std::unique_ptr<AudioEngine> audio_;
    SDL_AudioDeviceID audioDevice_ = 0;
    long long audioDue_ = 0;  // frames owed to the mixer, in thousandths
    std::vector<std::int16_t> recordedAudio_;
};

}  // namespace mf
