// Pictures and drawing: pictures loaded from the data files, drawn into the 1024 x 768 back
// buffer with the blend state last set.
#pragma once

namespace mf {

// Blend modes of SetBlendMode / GetBlendMode.
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdd = 2;

// Back buffer size.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A loaded picture. 0 is no picture (what the game's records hold when nothing is loaded); a
// failed load gives kImageLoadFailed. Drawing either draws nothing.
enum class ImageHandle : int {};
constexpr ImageHandle kNoImage{};
constexpr ImageHandle kImageLoadFailed{-1};
// The number behind a handle, for a backend's own tables and for logs.
constexpr int Number(ImageHandle handle) { return static_cast<int>(handle); }

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void SetDrawFilter(bool bilinear) = 0;
    virtual ImageHandle LoadImage(const char* path) = 0;  // a handle, or kImageLoadFailed
    // Cuts `count` cells of width x height in reading order; -1 on failure.
    virtual int LoadImageGrid(const char* path, int count, int columns, int rows, int width,
                              int height, ImageHandle* handles) = 0;
    virtual int ImageSize(ImageHandle handle, int* width, int* height) = 0;
    // A hint for backends that decode pictures in the background: this one is drawn first (a
    // scene's scenery), so decode it before the pictures loaded ahead of it.
    virtual void DecodeSoon(ImageHandle handle) { (void)handle; }
    virtual int DeleteImage(ImageHandle handle) = 0;
    virtual void DeleteAllImages() = 0;
    virtual void DrawImage(int x, int y, ImageHandle handle, bool transparent) = 0;
    virtual void DrawImageF(float x, float y, ImageHandle handle, bool transparent) = 0;
    virtual void DrawImageRotated(int cx, int cy, double scale, double angle, ImageHandle handle,
                                  bool transparent, bool mirror) = 0;
    // Corners: top-left, top-right, bottom-right, bottom-left of the image.
    virtual void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                               ImageHandle handle, bool transparent) = 0;
    // End coordinates are exclusive.
    virtual void DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled) = 0;
    virtual int MakeColor(int red, int green, int blue) = 0;
    virtual void SetBlendMode(int mode, int parameter) = 0;
    virtual void GetBlendMode(int* mode, int* parameter) = 0;
};

}  // namespace mf
