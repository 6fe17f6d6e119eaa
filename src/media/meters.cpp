/*
 * Loads stretch meters from text files under data\indicator\stretchMeter and draws them: the frame
 * picture goes down as it is, then the bar picture is stretched over a quad inside the frame's
 * margins, as long as value / maximum of the span in one of four directions. LoadStretchMeter must
 * run first, since it sets the size and margins that DrawStretchMeter measures from. The same file
 * draws numbers one digit cell at a time from a grid strip, and a small rectangle life bar.
 */
#include "media/meters.h"

#include <climits>
#include <string>

#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/renderer.h"

namespace mf {

// Returns -1 only when the file cannot be opened. A missing #DATA block leaves the margins and
// direction as they were and the names empty, and the meter is still marked loaded.
int LoadStretchMeter(Media& m, const char* name, StretchMeter& meter) {
    char frameName[96] = {};
    char barName[96] = {};
    {
        // The inner scope closes the file before the pictures load, because the destructor closes
        // the handle.
        DataFile file(m.files, m.line,
                      std::string("data\\indicator\\stretchMeter\\") + name + ".txt");
        if (!file.ok()) {
            meter.loaded = false;
            return -1;
        }
        // Line order after the tag: frame name, bar name, then the right, bottom, left and top
        // margins, then the fill direction.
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
    // The size comes from the frame, or the bar when there is no frame. With neither picture it
    // stays 0 x 0, and only the margins bound the bar.
    meter.width = meter.height = 0;
    if (meter.frame.loaded) {
        m.renderer.ImageSize(meter.frame.handle, &meter.width, &meter.height);
    } else if (meter.bar.loaded) {
        m.renderer.ImageSize(meter.bar.handle, &meter.width, &meter.height);
    }
    meter.loaded = true;
    return 0;
}

void FreeStretchMeter(Media& m, StretchMeter& meter) {
    FreePlainImage(m, meter.frame);
    FreePlainImage(m, meter.bar);
    // After both pictures are freed, every field goes back to its default, loaded included.
    meter = StretchMeter{};
}

namespace {

// Margins and values from a file can put the bar's edges past what an int holds; they are worked
// out wide and held at its ends.
int Clamped(long long v) {
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
}

}  // namespace

void DrawStretchMeter(Media& m, const StretchMeter& meter, int x, int y, int value, int maximum) {
    if (meter.frame.loaded) m.renderer.DrawImage(x, y, meter.frame.handle, true);
    int mode = 0;
    int p = 0;
    // The renderer's current parameter is read here, so the bar follows whatever fade is already
    // in force, and that parameter is restored at the end.
    m.renderer.GetBlendMode(&mode, &p);
    // The bar is drawn three times as strong as the frame, so it stays vivid while a fading
    // display group dims the frame.
    SetBlend(m, m.blend.mode, 3 * p);
    // Example: x = 10, width 100, left margin 4 and right margin 6 give left 14 and right 104, a
    // span of 90.
    const long long left = static_cast<long long>(x) + meter.leftMargin;
    const long long right = static_cast<long long>(x) + meter.width - meter.rightMargin;
    const long long top = static_cast<long long>(y) + meter.topMargin;
    const long long bottom = static_cast<long long>(y) + meter.height - meter.bottomMargin;
    // A maximum of 0 gives fraction 0, so no bar is drawn and there is no division by zero.
    const double fraction = maximum != 0 ? static_cast<double>(value) / maximum : 0.0;
    const ImageHandle h = meter.bar.handle;
    // The filled length is truncated. With a span of 90, value 1 and maximum 3, it is 30.
    auto filled = [&](long long length) {
        return static_cast<long long>(TruncToInt(static_cast<double>(length) * fraction));
    };
    auto quad = [&](long long x1, long long y1, long long x2, long long y2, long long x3,
                    long long y3, long long x4, long long y4) {
        m.renderer.DrawImageQuad(Clamped(x1), Clamped(y1), Clamped(x2), Clamped(y2), Clamped(x3),
                                 Clamped(y3), Clamped(x4), Clamped(y4), h, true);
    };
    // An unknown direction draws only the frame, and the blend is still restored below.
    switch (meter.fillDirection) {
        case 0: {
            const long long f = filled(right - left);
            quad(left, top, left + f, top, left + f, bottom, left, bottom);
            break;
        }
        case 1: {
            const long long f = filled(bottom - top);
            // The bar grows downward from the top margin, f pixels tall.
            quad(left, top, right, top, right, top + f, left, top + f);
            break;
        }
        case 2: {
            // Grows from the right edge, with the picture mirrored so its left edge leads.
            const long long f = filled(right - left);
            quad(right, top, right - f, top, right - f, bottom, right, bottom);
            break;
        }
        case 3: {
            const long long f = filled(bottom - top);
            quad(left, bottom - f, right, bottom - f, right, bottom, left, bottom);
            break;
        }
        default:
            break;
    }
    SetBlend(m, m.blend.mode, p);
}

void DrawNumber(Media& m, long long value, float x, float y, int pitch, const GridStrip& digits,
                bool leftAligned) {
    // Negative values are drawn as 0.
    if (value < 0) value = 0;
    int n = 1;
    // Counts the digits. Example: 305 gives n = 3, and 0 gives one digit.
    for (long long v = value; v >= 10; v /= 10) ++n;
    // Digits are drawn last first, each one pitch further left. Left-aligned, the start is moved
    // right by (n - 1) pitches, so for 305 the last digit sits at x + 2·pitch and the first lands
    // at x.
    int X = TruncToInt(x) + (leftAligned ? (n - 1) * pitch : 0);
    const int Y = TruncToInt(y);
    long long v = value;
    for (int i = 0; i < n; ++i) {
        m.renderer.DrawImage(X, Y, GridCell(digits, static_cast<int>(v % 10)), true);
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
    // Always ten cells, so digits past the tenth are dropped. Example: 12345678901 shows as
    // 2345678901.
    for (int i = 0; i < 10; ++i) {
        m.renderer.DrawImage(X, Y, GridCell(digits, static_cast<int>(v % 10)), true);
        v /= 10;
        X -= pitch;
    }
}

void DrawLifeBar(Media& m, int background, int x, int y, int fill, int value, int maximum) {
    // A background of 0 skips the backing rectangle.
    if (background != 0) m.renderer.DrawRect(x + 1, y + 1, x + 15, y + 3, background, true);
    const double fraction = maximum != 0 ? static_cast<double>(value) / maximum : 0.0;
    // The fill is truncated. Value 2 of 3 gives 15 × 0.667, so 10 pixels.
    const int w = TruncToInt(15.0 * fraction);
    m.renderer.DrawRect(x + 1, y + 1, x + 1 + w, y + 3, fill, true);
}

}  // namespace mf
