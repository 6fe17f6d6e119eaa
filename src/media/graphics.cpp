/*
 * Loads, frees and draws the game's pictures: single images, grid strips cut into cells,
 * animations, and animation sets split into facing directions. Each loader reads an optional text
 * description from its data folder, then asks the renderer for the picture and stores the handles.
 * Each Free gives those handles back. The Advance functions step a player's tick and frame, and
 * the Draw functions pass the player's current frame handle to the renderer. An AnimationSet is
 * built from one loaded animation whose frames are dealt out to up to eight directions.
 */
#include "media/graphics.h"

#include <string>

#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/renderer.h"

namespace mf {

namespace {

const char kPlainDir[] = "data\\graphic\\plain\\";
const char kDivDir[] = "data\\graphic\\div\\";
const char kAnimationDir[] = "data\\graphic\\animation\\";

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Any frame outside 0..kAnimationFrames-1 draws nothing instead of reading outside the array.
ImageHandle FrameHandle(const Animation& a, int frame) {
    return (frame >= 0 && frame < kAnimationFrames) ? a.frames[frame] : kNoImage;
}

}  // namespace

// Keeps m.blend in step with the renderer so that later code can read back the current mode.
void SetBlend(Media& m, int mode, int parameter) {
    m.blend.mode = mode;
    m.blend.parameter = parameter;
    m.renderer.SetBlendMode(mode, parameter);
}

// The five integers are read in this order: count, columns, rows, cell width, cell height.
GridLayout ReadGridLayout(DataFile& file) {
    GridLayout l;
    l.count = file.ReadInt();
    l.columns = file.ReadInt();
    l.rows = file.ReadInt();
    l.width = file.ReadInt();
    l.height = file.ReadInt();
    return l;
}

// --- Plain images ------------------------------------------------------------------------

int LoadPlainImage(Media& m, PlainImage& image, const char* name) {
    const std::string path = std::string(kPlainDir) + name + ".png";
    const ImageHandle handle = m.renderer.LoadImage(path.c_str());
    // A failed load empties the image and returns -1; success returns 0 and records the name.
    if (handle == kImageLoadFailed) {
        image = PlainImage{};
        return -1;
    }
    image.handle = handle;
    image.loaded = true;
    image.named = true;
    CopyName(image.name, name);
    return 0;
}

void FreePlainImage(Media& m, PlainImage& image) {
    // An image that never loaded is not handed to the renderer.
    if (image.loaded && image.handle != kNoImage) m.renderer.DeleteImage(image.handle);
    image = PlainImage{};
}

void DrawPlainImage(Media& m, const PlainImage& image, float x, float y, float scale) {
    m.renderer.DrawImageRotated(TruncToInt(x), TruncToInt(y), scale, 0.0, image.handle, true,
                                false);
}

// --- Grid strips -------------------------------------------------------------------------

int LoadGridStrip(Media& m, GridStrip& strip, const char* name) {
    GridLayout l;
    {
        DataFile file(m.files, m.line, std::string(kDivDir) + name + ".txt");
        if (!file.ok() || !file.FindTag("#DATA")) {
            strip.loaded = false;
            return -1;
        }
        l = ReadGridLayout(file);
    }
    // The strip holds at most 128 cells; a description asking for more gets the first 128.
    const int count = Clamp(l.count, 0, kGridCells);
    const std::string path = std::string(kDivDir) + name + ".png";
    // The grid is loaded into a local strip and copied over the target only when it succeeds.
    GridStrip loaded;
    if (count < 1 || m.renderer.LoadImageGrid(path.c_str(), count, l.columns, l.rows, l.width,
                                              l.height, loaded.cells) == -1) {
        strip = GridStrip{};
        return -1;
    }
    loaded.loaded = true;
    loaded.named = true;
    CopyName(loaded.name, name);
    loaded.count = count;
    strip = loaded;
    return 0;
}

void FreeGridStrip(Media& m, GridStrip& strip) {
    // Cells are freed from index 0 up to the first empty one, which assumes the loaded cells are
    // contiguous from the start.
    for (int i = 0; i < kGridCells && strip.cells[i] != kNoImage; ++i)
        m.renderer.DeleteImage(strip.cells[i]);
    strip = GridStrip{};
}

ImageHandle GridCell(const GridStrip& strip, int index) {
    return (index >= 0 && index < kGridCells) ? strip.cells[index] : kNoImage;
}

void DrawGridCell(Media& m, const GridStrip& strip, int index, float x, float y) {
    m.renderer.DrawImage(TruncToInt(x), TruncToInt(y), GridCell(strip, index), true);
}

void DrawGridCellRotated(Media& m, const GridStrip& strip, int index, float x, float y, float angle,
                         float scale) {
    m.renderer.DrawImageRotated(TruncToInt(x), TruncToInt(y), scale, angle, GridCell(strip, index),
                                true, false);
}

// --- Animations --------------------------------------------------------------------------

void ResetAnimation(Animation& animation) { animation = Animation{}; }

int LoadAnimation(Media& m, const char* name, Animation& animation) {
    GridLayout l;
    int ticks = 0;
    int loop = 0;
    {
        DataFile file(m.files, m.line, std::string(kAnimationDir) + name + ".txt");
        if (!file.ok()) {
            animation.loaded = false;
            return -1;
        }
        // The name is recorded before the #DATA check, so an animation without that tag still
        // carries its name.
        animation.named = true;
        CopyName(animation.name, name);
        if (!file.FindTag("#DATA")) {
            animation.loaded = false;
            return -1;
        }
        l = ReadGridLayout(file);
        ticks = file.ReadInt();
        loop = file.ReadInt();
    }
    // 1..64 frames and at least one tick per frame, whatever the file says.
    const int count = Clamp(l.count, 1, kAnimationFrames);
    if (ticks < 1) ticks = 1;
    for (ImageHandle& f : animation.frames) f = kNoImage;
    const std::string path = std::string(kAnimationDir) + name + ".png";
    // When the picture fails the animation still returns 0 and is marked loaded; it just has no
    // frames to draw.
    if (m.renderer.LoadImageGrid(path.c_str(), count, l.columns, l.rows, l.width, l.height,
                                 animation.frames) == -1) {
        for (ImageHandle& f : animation.frames)
            f = kNoImage;  // an unreadable picture simply draws nothing
    }
    animation.ticksPerFrame = ticks;
    animation.lastFrame = count - 1;
    animation.loopMode = loop;
    // alphaStep spreads 255 over the whole run: 8 frames at 4 ticks gives 255 / 32 = 7, and 64
    // frames at 10 ticks gives 0, which is raised to 1.
    const long long run = static_cast<long long>(count) * ticks;
    animation.alphaStep = static_cast<int>(255 / run);
    if (animation.alphaStep < 1) animation.alphaStep = 1;
    animation.loaded = true;
    return 0;
}

void FreeAnimation(Media& m, Animation& animation) {
    for (int i = 0; i < kAnimationFrames && animation.frames[i] != kNoImage; ++i) {
        m.renderer.DeleteImage(animation.frames[i]);
        animation.frames[i] = kNoImage;
    }
    animation.loaded = false;
}

// Loop mode 1 wraps to frame 0 after the last frame and mode 4 holds the last frame; any other
// mode never advances the frame.
void AdvanceAnimation(AnimationPlayer& player) {
    const Animation* a = player.animation;
    if (a == nullptr) return;
    player.tick += 1;
    if (player.tick < a->ticksPerFrame) return;
    player.tick = 0;
    if (a->loopMode == 1) {
        player.frame += 1;
        if (player.frame > a->lastFrame) player.frame = 0;
    } else if (a->loopMode == 4) {
        player.frame += 1;
        if (player.frame > a->lastFrame) player.frame = a->lastFrame;
    }
}

bool AnimationPlayedOut(const AnimationPlayer& player) {
    const Animation* a = player.animation;
    // True from the last frame once the tick is within two of the frame's length: with 5 ticks per
    // frame that is tick 3 or more.
    return a != nullptr && player.frame >= a->lastFrame && player.tick >= a->ticksPerFrame - 2;
}

ImageHandle CurrentFrameHandle(const AnimationPlayer& player) {
    return player.animation == nullptr ? kNoImage : FrameHandle(*player.animation, player.frame);
}

void DrawAnimationPlayer(Media& m, const AnimationPlayer& player, float x, float y, float angle,
                         float scale) {
    m.renderer.DrawImageRotated(TruncToInt(x), TruncToInt(y), scale, angle,
                                CurrentFrameHandle(player), true, false);
}

void DrawAnimationPlayerAt(Media& m, const AnimationPlayer& player, int x, int y, float angle,
                           float scale) {
    m.renderer.DrawImageRotated(x, y, scale, angle, CurrentFrameHandle(player), true, false);
}

// --- Animation sets ----------------------------------------------------------------------

int LoadAnimationSet(Media& m, AnimationSet& set, const char* name) {
    Animation temp;
    // The description is read a second time below, this time for #DIR_DATA, after LoadAnimation
    // has taken the frames.
    if (LoadAnimation(m, name, temp) == -1) return -1;
    int count = 0;
    int quadrants = 0;
    {
        DataFile file(m.files, m.line, std::string(kAnimationDir) + name + ".txt");
        if (!file.ok()) {
            FreeAnimation(m, temp);
            return -1;
        }
        set.named = true;
        CopyName(set.name, name);
        if (!file.FindTagFromStart("#DIR_DATA")) {
            FreeAnimation(m, temp);
            return -1;
        }
        count = file.ReadInt();
        quadrants = file.ReadInt();
    }
    int mode = 0;
    int directions = 1;
    // A count of 0 gives one direction (mode 0), 4 gives mode 4, or mode 5 when the quadrants flag
    // is set, and 8 gives mode 8; any other count frees the frames and fails.
    if (count == 0) {
        mode = 0;
    } else if (count == 4) {
        mode = quadrants != 0 ? 5 : 4;
        directions = 4;
    } else if (count == 8) {
        mode = 8;
        directions = 8;
    } else {
        FreeAnimation(m, temp);
        return -1;
    }
    // Any directions from an earlier load are freed before they are overwritten.
    for (Animation& d : set.directions) FreeAnimation(m, d);
    set.directionMode = mode;
    // The frames are split evenly: 30 frames over 4 directions gives 7 each, so direction k takes
    // frames 7k to 7k+6.
    const int perDirection = (temp.lastFrame + 1) / directions;
    set.lastFramePerDirection = directions == 1 ? temp.lastFrame : perDirection - 1;
    const int framesEach = set.lastFramePerDirection + 1;
    for (int k = 0; k < 8; ++k) {
        Animation& d = set.directions[k];
        for (ImageHandle& f : d.frames) f = kNoImage;
        if (k < directions) {
            // The handles move from temp to the directions without copying pictures, so temp is
            // not freed afterwards.
            for (int f = 0; f < framesEach; ++f) d.frames[f] = temp.frames[k * framesEach + f];
        }
        d.lastFrame = set.lastFramePerDirection;
        d.ticksPerFrame = temp.ticksPerFrame;
        d.loopMode = temp.loopMode;
        d.alphaStep = temp.alphaStep;
        d.loaded = k < directions;
    }
    // Frames past the last complete direction are never shown; give their pictures back.
    for (int f = directions * (framesEach > 0 ? framesEach : 0); f < kAnimationFrames; ++f) {
        if (temp.frames[f] != kNoImage) m.renderer.DeleteImage(temp.frames[f]);
    }
    set.loaded = true;
    return 0;
}

void FreeAnimationSet(Media& m, AnimationSet& set) {
    for (Animation& d : set.directions) FreeAnimation(m, d);
    set.loaded = false;
    set.named = false;
    CopyName(set.name, "");
}

void AdvanceAnimationSet(AnimationSetPlayer& player, float heading) {
    const AnimationSet* set = player.set;
    if (set == nullptr) return;
    // A negative heading keeps the direction and restarts the animation. Because the direction
    // then matches the previous one, the tick ends this call at 1.
    if (heading < 0.0f) {
        player.previousDirection = player.direction;
        player.frame = 0;
        player.tick = 0;
    } else {
        const float h = WrapAngle(heading);
        int d = player.direction;
        switch (set->directionMode) {
            case 0:
                d = 0;
                break;
            case 4:
                // Mode 4 centres each quarter sector on its direction, mode 5 starts the sectors
                // at 0, and in both a result of 4 wraps back to direction 0.
                d = static_cast<int>((h + kEighthTurn) / kQuarterTurn);
                if (d >= 4) d = 0;
                break;
            case 5:
                d = static_cast<int>(h / kQuarterTurn);
                if (d >= 4) d = 0;
                break;
            case 8:
                d = static_cast<int>((h + 0.39269876f) / kEighthTurn);
                if (d >= 8) d = 0;
                break;
            default:
                break;
        }
        player.direction = Clamp(d, 0, 7);
    }
    // Turning to a new direction restarts the animation from frame 0.
    if (player.direction == player.previousDirection) {
        player.tick += 1;
    } else {
        player.frame = 0;
        player.tick = 0;
    }
    player.previousDirection = player.direction;
    const Animation& dir = set->directions[Clamp(player.direction, 0, 7)];
    if (player.tick >= dir.ticksPerFrame) {
        player.frame += 1;
        player.tick = 0;
        if (player.frame > dir.lastFrame) {
            // Past the last frame, loop mode 1 wraps and mode 4 holds; other modes let the frame
            // run on, and it then draws nothing through FrameHandle.
            if (dir.loopMode == 1)
                player.frame = 0;
            else if (dir.loopMode == 4)
                player.frame = dir.lastFrame;
        }
    }
}

ImageHandle CurrentSetFrameHandle(const AnimationSetPlayer& player) {
    if (player.set == nullptr) return kNoImage;
    return FrameHandle(player.set->directions[Clamp(player.direction, 0, 7)], player.frame);
}

void DrawAnimationSetPlayer(Media& m, const AnimationSetPlayer& player, float x, float y) {
    m.renderer.DrawImageRotated(TruncToInt(x), TruncToInt(y), 1.0, 0.0,
                                CurrentSetFrameHandle(player), true, false);
}

void DrawAnimationSetPlayerHud(Media& m, const AnimationSetPlayer& player, int x, int y) {
    // The HUD copy is always drawn at scale 1.4 with no rotation.
    m.renderer.DrawImageRotated(x, y, 1.4, 0.0, CurrentSetFrameHandle(player), true, false);
}

}  // namespace mf
