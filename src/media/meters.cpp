#include "media/meters.h"

#include <string>

#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/platform.h"

namespace mf {

int LoadStretchMeter(Media& m, const char* name, StretchMeter& meter) {
    char frameName[96] = {};
    char barName[96] = {};
    {
        DataFile file(m.platform, m.line,
                      std::string("data\\indicator\\stretchMeter\\") + name + ".txt");
        if (!file.ok()) {
            meter.loaded = 0;
            return -1;
        }
        if (file.FindTagFromStart("#DATA")) {
            file.ReadName(frameName);
            file.ReadName(barName);
            meter.rightMargin = file.ReadInt();
            meter.bottomMargin = file.ReadInt();
            meter.leftMargin = file.ReadInt();
            meter.topMargin = file.ReadInt();
            meter.fillDirection = file.ReadInt();
        }
    }
    LoadPlainImage(m, meter.frame, frameName);  // an empty name simply fails
    LoadPlainImage(m, meter.bar, barName);
    meter.width = meter.height = 0;
    if (meter.frame.loaded) {
        m.platform.ImageSize(meter.frame.handle, &meter.width, &meter.height);
    } else if (meter.bar.loaded) {
        m.platform.ImageSize(meter.bar.handle, &meter.width, &meter.height);
    }
    meter.loaded = 1;
    return 0;
}

void FreeStretchMeter(Media& m, StretchMeter& meter) {
    FreePlainImage(m, meter.frame);
    FreePlainImage(m, meter.bar);
    meter = StretchMeter{};
}

void DrawStretchMeter(Media& m, const StretchMeter& meter, int x, int y, int value, int maximum) {
    if (meter.frame.loaded) m.platform.DrawImage(x, y, meter.frame.handle, true);
    int mode = 0;
    int p = 0;
    m.platform.GetBlendMode(&mode, &p);
    // The bar is drawn three times as strong as the frame, so it stays vivid while a fading
    // display group dims the frame.
    SetBlend(m, m.blend.mode, 3 * p);
    const int left = x + meter.leftMargin;
    const int right = x + meter.width - meter.rightMargin;
    const int top = y + meter.topMargin;
    const int bottom = y + meter.height - meter.bottomMargin;
    const double fraction = maximum != 0 ? static_cast<double>(value) / maximum : 0.0;
    const int h = meter.bar.handle;
    auto filled = [&](int length) { return TruncToInt(length * fraction); };
    switch (meter.fillDirection) {
        case 0: {
            const int f = filled(right - left);
            m.platform.DrawImageQuad(left, top, left + f, top, left + f, bottom, left, bottom, h,
                                     true);
            break;
        }
        case 1: {
            const int f = filled(bottom - top);
            m.platform.DrawImageQuad(left, top, right, top, right, top + f, left, top + f, h, true);
            break;
        }
        case 2: {
            // Grows from the right edge, with the picture mirrored so its left edge leads.
            const int f = filled(right - left);
            m.platform.DrawImageQuad(right, top, right - f, top, right - f, bottom, right, bottom,
                                     h, true);
            break;
        }
        case 3: {
            const int f = filled(bottom - top);
            m.platform.DrawImageQuad(left, bottom - f, right, bottom - f, right, bottom, left,
                                     bottom, h, true);
            break;
        }
        default:
            break;
    }
    SetBlend(m, m.blend.mode, p);
}

void DrawNumber(Media& m, long long value, float x, float y, int pitch, const GridStrip& digits,
                bool leftAligned) {
    if (value < 0) value = 0;
    int n = 1;
    for (long long v = value; v >= 10; v /= 10) ++n;
    int X = TruncToInt(x) + (leftAligned ? (n - 1) * pitch : 0);
    const int Y = TruncToInt(y);
    long long v = value;
    for (int i = 0; i < n; ++i) {
        m.platform.DrawImage(X, Y, GridCell(digits, static_cast<int>(v % 10)), true);
        v /= 10;
        X -= pitch;
    }
}

void DrawNumberPadded(Media& m, long long value, float x, float y, int pitch,
                      const GridStrip& digits) {
    if (value < 0) value = 0;
    int X = TruncToInt(x);
    const int Y = TruncToInt(y);
    long long v = value;
    for (int i = 0; i < 10; ++i) {
        m.platform.DrawImage(X, Y, GridCell(digits, static_cast<int>(v % 10)), true);
        v /= 10;
        X -= pitch;
    }
}

void DrawLifeBar(Media& m, int background, int x, int y, int fill, int value, int maximum) {
    if (background != 0) m.platform.DrawRect(x + 1, y + 1, x + 15, y + 3, background, true);
    const double fraction = maximum != 0 ? static_cast<double>(value) / maximum : 0.0;
    const int w = TruncToInt(15.0 * fraction);
    m.platform.DrawRect(x + 1, y + 1, x + 1 + w, y + 3, fill, true);
}

}  // namespace mf
