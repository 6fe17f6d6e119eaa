/*
 * Implements the platform layer on SDL: a window or an off-screen headless surface, a renderer
 * drawing into a fixed-size back buffer, images cut from shared picture sheets, blended drawing,
 * sound, input from mouse, keyboard and game controllers, and screenshots. InitPlatform must run
 * before images or sounds load, because the loaders return failure while renderer_ or audio_ is
 * unset. Each frame, ProcessMessages drains events, SampleDevices reads the input state, drawing
 * goes into backBuffer_, and Present saves requested screenshots and scales the back buffer into
 * the window. ShutdownPlatform tears everything down in dependency order and does nothing when SDL
 * is not running, so the destructor can call it after an explicit shutdown.
 */
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/endian.h"
#include "platform/audio/wav.h"
#include "platform/gamepad.h"
#include "platform/png_codec.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_keys.h"

namespace mf {

namespace {

// Written only by the signal handler and read by ProcessMessages. A volatile sig_atomic_t is the
// type the language allows a handler to store into.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int) { gStopSignal = 1; }

// SIGINT and SIGTERM only set a flag, so the main loop closes through ProcessMessages and
// ShutdownPlatform still runs, writing screenshot reports and recorded audio. This is called after
// SDL_Init, so these handlers replace any SDL set for the same signals. sa_flags stays zero.
void InstallStopSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Rotation angles arrive in radians, but SDL_RenderCopyExF takes degrees.
constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

}  // namespace

// Does no SDL work. Nothing exists until InitPlatform runs.
SdlPlatform::SdlPlatform(const PlatformOptions& options) : PlatformCommon(options) {}

SdlPlatform::~SdlPlatform() { ShutdownPlatform(); }

// The title is kept so that a window created later by InitPlatform gets it. A null title becomes
// empty.
void SdlPlatform::SetWindowTitle(const char* title) {
    title_ = title != nullptr ? title : "";
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlPlatform::SetPlatformLog(bool enabled) {
    // SDL's own chatter stays quiet unless asked for.
    SDL_LogSetAllPriority(enabled ? SDL_LOG_PRIORITY_INFO : SDL_LOG_PRIORITY_CRITICAL);
}

// The fourth argument is ignored and no display mode ever changes. The call only reports whether
// the fixed back-buffer size at 24 or 32 bits was asked for.
int SdlPlatform::SetScreenMode(int width, int height, int bits, int) {
    // The back buffer is fixed; only that mode is offered.
    return (width == kScreenWidth && height == kScreenHeight && (bits == 32 || bits == 24)) ? 0
                                                                                            : -1;
}

// Only read when InitPlatform creates the window. Once a window exists, SwitchFullScreen is the
// call that changes it.
void SdlPlatform::SetWindowed(bool windowed) { windowed_ = windowed; }

// Desktop full screen keeps the desktop resolution, and Present letterboxes the back buffer into
// it. Before the window exists, only the choice is recorded.
void SdlPlatform::SwitchFullScreen(bool fullScreen) {
    windowed_ = !fullScreen;
    if (window_ == nullptr) return;
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Only kWindowIconResource has an image, and it is applied when InitPlatform creates the window.
void SdlPlatform::SetWindowIcon(int resourceId) { iconResource_ = resourceId; }

// A second call returns 0 without doing anything. The hints are set before SDL_Init because the
// video driver is picked during initialisation.
int SdlPlatform::InitPlatform() {
    if (sdlStarted_) return 0;
    // The dummy driver lets a headless run start on a machine without a display.
    if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A click that brings the window into focus also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // On failure sdlStarted_ stays false, so ShutdownPlatform later skips all teardown.
    if (SDL_Init(systems) != 0) {
        std::fprintf(stderr, "marrowfen: cannot start SDL: %s\n", SDL_GetError());
        return -1;
    }
    // Game controllers are a bonus: without them the game plays on with mouse and keys. Pads
    // already plugged in announce themselves like ones plugged in later.
    if (!options_.headless && !options_.scriptedInput) {
        // padsStarted_ gates controller add and remove events in ProcessMessages. Headless and
        // scripted runs never open pads, so a plugged-in controller cannot disturb them.
        padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    sdlStarted_ = true;
    InstallStopSignals();
    // A window shows every frame: pictures decode in the background as soon as they are
    // loaded. A headless run draws only the frames it saves, so it decodes only what those
    // frames show, when they show it.
    if (!options_.headless || options_.paintEvery > 0) {
        // hardware_concurrency may return 0. Any count of two or fewer gives one decoding thread,
        // and more gives two.
        const unsigned cores = std::thread::hardware_concurrency();
        decoder_ = std::make_unique<PictureDecoder>(cores > 2 ? 2 : 1);
    }
    // In every case audio_ ends up holding an engine, either with a device or without one. This is
    // why the sound calls work even when no device opens.
    OpenAudio();

    if (options_.headless) {
        // Our own pixels (SDL would clear a buffer of its own first): painted black at once.
        headlessPixels_.reset(
            new std::uint32_t[static_cast<std::size_t>(kScreenWidth) * kScreenHeight]);
        // The surface wraps headlessPixels_, with a pitch of four bytes per pixel for ARGB8888.
        // The buffer must outlive the surface, which is why ShutdownPlatform frees the surface
        // first.
        headlessSurface_ =
            SDL_CreateRGBSurfaceWithFormatFrom(headlessPixels_.get(), kScreenWidth, kScreenHeight,
                                               32, kScreenWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (headlessSurface_ == nullptr) return -1;
        SDL_FillRect(headlessSurface_, nullptr, SDL_MapRGB(headlessSurface_->format, 0, 0, 0));
        // The software renderer draws straight into that surface, so a headless run has no
        // backBuffer_. TakeScreenshots reads the surface instead.
        renderer_ = SDL_CreateSoftwareRenderer(headlessSurface_);
        if (renderer_ == nullptr) return -1;
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!windowed_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kScreenWidth, kScreenHeight, flags);
        if (window_ == nullptr) {
            std::fprintf(stderr, "marrowfen: cannot open the window: %s\n", SDL_GetError());
            return -1;
        }
        SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
        // The icon is set only when its resource was chosen and embedded data exists. If decoding
        // or surface creation fails, the system's default icon stays.
        if (iconResource_ == kWindowIconResource && kWindowIconPngSize > 0) {
            RgbaImage icon;
            if (DecodePng(kWindowIconPng, kWindowIconPngSize, icon)) {
                SDL_Surface* surface =
                    SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height,
                                                       32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
                if (surface != nullptr) {
                    SDL_SetWindowIcon(window_, surface);
                    SDL_FreeSurface(surface);
                }
            }
        }
        // A hardware renderer is tried first and a software one second. Both must support target
        // textures, because all drawing goes into backBuffer_.
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ == nullptr) {
            renderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (renderer_ == nullptr) {
            std::fprintf(stderr, "marrowfen: no renderer: %s\n", SDL_GetError());
            return -1;
        }
        // This is the fixed-size canvas that every draw call renders into. Linear scaling applies
        // when Present stretches it into the window.
        backBuffer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
        if (backBuffer_ == nullptr) return -1;
        SDL_SetTextureScaleMode(backBuffer_, SDL_ScaleModeLinear);
        // The render target stays on backBuffer_ between frames. Present switches away only long
        // enough to show the frame.
        SDL_SetRenderTarget(renderer_, backBuffer_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Applies a cursor choice that ShowSystemCursor made before the window existed.
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
    return 0;
}

// Read only when MakeTexture creates a texture, so a change affects textures made afterwards, not
// existing ones.
void SdlPlatform::SetDrawFilter(bool bilinear) { bilinear_ = bilinear; }

void SdlPlatform::ShowSystemCursor(bool visible) {
    cursorVisible_ = visible;
    if (sdlStarted_ && window_ != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Fits the back buffer into the renderer's output, keeping its shape and centring it. For example,
// a 640x480 buffer in a 1920x1080 output gives scale min(3, 2.25) = 2.25, so the rect is 1440x1080
// at x = 240, y = 0.
SDL_Rect SdlPlatform::LetterboxRect() const {
    int ow = kScreenWidth;
    int oh = kScreenHeight;
    if (renderer_ != nullptr && window_ != nullptr) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // A zero-sized output, for instance a minimised window, maps to the whole back buffer, so
    // callers never divide by zero.
    if (ow <= 0 || oh <= 0) return SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    const double scale =
        std::min(static_cast<double>(ow) / kScreenWidth, static_cast<double>(oh) / kScreenHeight);
    SDL_Rect r;
    r.w = static_cast<int>(kScreenWidth * scale + 0.5);
    r.h = static_cast<int>(kScreenHeight * scale + 0.5);
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// Serves two lists. requestedShots_ holds frame and path pairs added at run time.
// options_.screenshots holds shots chosen at start, each marked in shotTaken_. Present calls this
// before the target switches to the window, so the image is the back buffer at its own size, not
// the scaled window.
void SdlPlatform::TakeScreenshots() {
    if (renderer_ == nullptr || !AnyScreenshotForFrame(frame_)) return;
    RgbaImage shot;
    shot.width = kScreenWidth;
    shot.height = kScreenHeight;
    shot.pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0);
    if (headlessSurface_ != nullptr) {
        SDL_ConvertPixels(kScreenWidth, kScreenHeight, headlessSurface_->format->format,
                          headlessSurface_->pixels, headlessSurface_->pitch, SDL_PIXELFORMAT_RGBA32,
                          shot.pixels.data(), kScreenWidth * 4);
    } else {
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(),
                             kScreenWidth * 4);
    }
    // Alpha is forced to 255 because blending can leave partial alpha in the back buffer, which
    // would make the saved PNG see-through.
    for (std::size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
    for (const auto& [frame, path] : requestedShots_) {
        if (frame == frame_ && !EncodePngFile(path.string(), shot)) {
            std::fprintf(stderr, "marrowfen: cannot write screenshot %s\n", path.c_str());
        }
    }
    // Drops every request for this frame or an earlier one. A request whose frame has already
    // passed is discarded without writing a file.
    std::erase_if(requestedShots_, [&](const auto& r) { return r.first <= frame_; });
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (options_.screenshots[i].first != frame_) continue;
        if (EncodePngFile(options_.screenshots[i].second, shot)) {
            shotTaken_[i] = true;
        } else {
            std::fprintf(stderr, "marrowfen: cannot write screenshot %s\n",
                         options_.screenshots[i].second.c_str());
            shotTaken_[i] = true;  // reported once is enough
        }
    }
}

// A headless run only takes screenshots here. With a window, the window is cleared black so the
// letterbox bars are black. The back buffer is then copied with no blending and neutral
// modulation, so it arrives unchanged, and the target goes back to backBuffer_ for the next frame.
void SdlPlatform::Present() {
    if (renderer_ == nullptr) return;
    TakeScreenshots();
    if (window_ == nullptr) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst = LetterboxRect();
    SDL_SetTextureBlendMode(backBuffer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(backBuffer_, 255);
    SDL_SetTextureColorMod(backBuffer_, 255, 255, 255);
    SDL_RenderCopy(renderer_, backBuffer_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, backBuffer_);
}

// Returns 1 once closing has been asked for, and nothing here resets closed_. Wheel steps add up
// until DeviceWheel clears them.
int SdlPlatform::ProcessMessages() {
    if (sdlStarted_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    WindowClosed();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) WindowClosed();
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    // An added-device event carries a device index, but a removed-device event
                    // carries a joystick instance id. That is why OpenPad and ClosePad take
                    // different kinds of number.
                    if (padsStarted_) OpenPad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (padsStarted_) ClosePad(e.cdevice.which);
                    break;
                case SDL_MOUSEWHEEL:
                    // A flipped wheel is negated, so a positive sum always means the same physical
                    // direction.
                    wheel_ +=
                        (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ? -e.wheel.y : e.wheel.y;
                    break;
                default:
                    break;
            }
        }
    }
    // Checked even when SDL never started, so a signal still ends the loop.
    if (gStopSignal != 0) closed_ = true;
    return closed_ ? 1 : 0;
}

// Pads present at start arrive as added-device events too. The same controller may be announced
// twice, so it is matched by instance id.
void SdlPlatform::OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (SDL_GameController* p : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            SDL_GameControllerClose(pad);  // announced twice: keep the one already open
            return;
        }
    }
    pads_.push_back(pad);
}

// An unknown instance id, such as a pad that failed to open, is ignored.
void SdlPlatform::ClosePad(int instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            return;
        }
    }
}

// px and py start at the mouse position sampled just before. Each pad's ApplyPad may move them and
// add its keys and buttons to deviceKeys_ and deviceButtons_, so several pads combine.
void SdlPlatform::ApplyPads() {
    if (pads_.empty()) return;
    float px = static_cast<float>(deviceX_);
    float py = static_cast<float>(deviceY_);
    for (SDL_GameController* c : pads_) {
        auto axis = [c](SDL_GameControllerAxis a) {
            // SDL axes run from -32768 to 32767, and -32768 / 32767 is about -1.00003, which the
            // clamp brings to -1. Triggers only reach 0 to 1.
            return std::max(-1.0f, SDL_GameControllerGetAxis(c, a) / 32767.0f);
        };
        auto button = [c](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        PadState pad;
        pad.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
        pad.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
        pad.rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        pad.rightY = axis(SDL_CONTROLLER_AXIS_RIGHTY);
        pad.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        pad.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        pad.a = button(SDL_CONTROLLER_BUTTON_A);
        pad.b = button(SDL_CONTROLLER_BUTTON_B);
        pad.x = button(SDL_CONTROLLER_BUTTON_X);
        pad.y = button(SDL_CONTROLLER_BUTTON_Y);
        pad.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        pad.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        pad.start = button(SDL_CONTROLLER_BUTTON_START);
        pad.back = button(SDL_CONTROLLER_BUTTON_BACK);
        pad.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        pad.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pad.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        pad.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        ApplyPad(pad, deviceKeys_, deviceButtons_, px, py);
    }
    // Truncation toward zero turns the float position back into a pixel.
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    // The stick moved the pointer: the system's pointer goes there too, so the two agree.
    if (x != deviceX_ || y != deviceY_) DeviceSetMousePosition(x, y);
}

// The order matters. Sounds are deleted while their engine exists, and the device closes before
// audio_ goes, so the callback stops using the mixer first. Textures are destroyed before their
// renderer, the renderer before its window, and the surface before its pixels. SDL_Quit comes
// last.
void SdlPlatform::ShutdownPlatform() {
    if (!sdlStarted_) return;
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    // Runs first, while options_ and shotTaken_ still describe the run.
    ReportMissedScreenshots();
    DeleteAllSounds();
    CloseAudio();
    // Comes after CloseAudio; recordedAudio_ is a member of its own, so it outlives the engine.
    WriteRecordedAudio();
    DeleteAllImages();
    // Reset after DeleteAllImages has cleared the decoder's queue.
    decoder_.reset();
    if (backBuffer_ != nullptr) SDL_DestroyTexture(backBuffer_);
    backBuffer_ = nullptr;
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (headlessSurface_ != nullptr) SDL_FreeSurface(headlessSurface_);
    headlessSurface_ = nullptr;
    headlessPixels_.reset();
    SDL_Quit();
    sdlStarted_ = false;
}

int SdlPlatform::NowMs() { return static_cast<int>(SDL_GetTicks()); }

void SdlPlatform::SleepMs(int ms) {
    // A headless run goes as fast as the machine allows.
    if (!options_.headless && ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

// --- Images -----------------------------------------------------------------------------

SdlPlatform::Image* SdlPlatform::FindImage(int handle) {
    auto it = images_.find(handle);
    return it == images_.end() ? nullptr : &it->second;
}

// Returns -1 until a renderer exists. Handles come from a counter that only grows, so a deleted
// handle is never handed out again. A single image starts as its own first cell.
int SdlPlatform::AddImage(std::shared_ptr<PictureSheet> sheet, int cellX, int cellY, int width,
                          int height) {
    if (renderer_ == nullptr) return -1;
    const int handle = nextImage_++;
    Image& image = images_[handle];
    image.width = width;
    image.height = height;
    image.sheet = std::move(sheet);
    image.cellX = cellX;
    image.cellY = cellY;
    image.firstCell = handle;
    return handle;
}

// The file's bytes and the picture's size; the pixels come later (see picture_decoder.h).
// A picture loaded again while an earlier load of it still lives shares that load's sheet, so
// the file is read and decoded once (effects and bullets often name the same picture).
std::shared_ptr<PictureSheet> SdlPlatform::ReadPicture(const char* path) {
    // sheetsByPath_ holds weak references, so the cache never keeps a picture alive by itself. A
    // sheet is shared only while some image still holds it.
    if (renderer_ == nullptr) return nullptr;
    auto known = sheetsByPath_.find(path);
    if (known != sheetsByPath_.end()) {
        if (std::shared_ptr<PictureSheet> sheet = known->second.lock()) return sheet;
    }
    std::vector<std::uint8_t> bytes;
    if (!files_.ReadAll(path, bytes)) return nullptr;
    std::shared_ptr<PictureSheet> sheet = PictureSheet::FromFile(std::move(bytes), path);
    if (sheet == nullptr) return nullptr;
    if (decoder_ != nullptr) decoder_->Add(sheet);
    // Expired entries are pruned only when the map reaches sheetsPruneAt_, and the next threshold
    // becomes twice the live count, at least 256. For example, 300 live entries set the next prune
    // at 600, which keeps the cost of pruning spread out.
    if (sheetsByPath_.size() >= sheetsPruneAt_) {
        for (auto it = sheetsByPath_.begin(); it != sheetsByPath_.end();) {
            it = it->second.expired() ? sheetsByPath_.erase(it) : std::next(it);
        }
        sheetsPruneAt_ = std::max<std::size_t>(256, sheetsByPath_.size() * 2);
    }
    sheetsByPath_[path] = sheet;
    return sheet;
}

// Makes the textures of the image's whole grid at once, so the sheet's pixels are held for as
// short a time as possible and never beside the textures made from them.
bool SdlPlatform::MakeTextures(Image& image) {
    // A texture is made for every cell in the grid that still shares the sheet, and each cell then
    // drops its sheet reference. If decoding failed, the message prints once and the sheets are
    // still dropped. Later calls then return false without printing again, and draws skip the
    // image.
    if (image.texture != nullptr) return true;
    if (image.sheet == nullptr) return false;
    // This local copy keeps the sheet alive through the loop, because each cell, including this
    // one, resets its own reference.
    const std::shared_ptr<PictureSheet> sheet = image.sheet;
    const std::uint8_t* pixels = sheet->Pixels();
    if (pixels == nullptr) {
        std::fprintf(stderr, "marrowfen: picture '%s' does not decode; it is not drawn\n",
                     sheet->name().c_str());
    }
    // Cells whose handle was deleted, or that now hold a different sheet, are left alone.
    for (int h = image.firstCell; h < image.firstCell + image.cells; ++h) {
        Image* cell = FindImage(h);
        if (cell == nullptr || cell->sheet != sheet) continue;  // deleted on its own
        if (pixels != nullptr) MakeTexture(*cell, pixels);
        cell->sheet.reset();
    }
    return image.texture != nullptr;
}

bool SdlPlatform::MakeTexture(Image& image, const std::uint8_t* sheetPixels) {
    // The stride is the width of a whole sheet row, so the cell is read in place from inside the
    // sheet. For example, on a sheet 256 wide, the cell at (32, 64) starts (64*256 + 32)*4 = 65664
    // bytes in.
    const int stride = image.sheet->width() * 4;
    const std::uint8_t* rgba =
        sheetPixels +
        (static_cast<std::size_t>(image.cellY) * image.sheet->width() + image.cellX) * 4;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) return false;
    SDL_UpdateTexture(texture, nullptr, rgba, stride);
    SDL_SetTextureScaleMode(texture, bilinear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The scan stops at the first pixel whose alpha is below 255. ApplyTextureBlend uses the
    // result to turn a blend into a plain copy.
    bool opaque = true;
    for (int y = 0; y < image.height && opaque; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    image.texture = texture;
    image.opaque = opaque;
    return true;
}

// Returns null on frames that are not painted, so a headless run never makes textures or waits for
// decoding it will not show. Textures are made lazily at the first draw.
SdlPlatform::Image* SdlPlatform::DrawableImage(int handle) {
    if (!Rasterising()) return nullptr;
    Image* image = FindImage(handle);
    if (image == nullptr || !MakeTextures(*image)) return nullptr;
    return image;
}

ImageHandle SdlPlatform::LoadImage(const char* path) {
    std::shared_ptr<PictureSheet> sheet = ReadPicture(path);
    if (sheet == nullptr) return kImageLoadFailed;
    const int width = sheet->width();
    const int height = sheet->height();
    return ImageHandle{AddImage(std::move(sheet), 0, 0, width, height)};
}

// Cells are laid out row by row. For example, with columns 4 and cells 32x16, cell 5 sits at (32,
// 16). If any cell fails, the cells already added are deleted and the call returns -1.
int SdlPlatform::LoadImageGrid(const char* path, int count, int columns, int rows, int width,
                               int height, ImageHandle* handles) {
    if (!IsValidGridRequest(count, columns, rows, width, height, handles)) return -1;
    std::shared_ptr<PictureSheet> sheet = ReadPicture(path);
    if (sheet == nullptr) return -1;
    if (!GridFitsPicture(count, columns, width, height, sheet->width(), sheet->height())) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const int cx = (i % columns) * width;
        const int cy = (i / columns) * height;
        const int h = AddImage(sheet, cx, cy, width, height);
        if (h < 0) {
            for (int j = 0; j < i; ++j) DeleteImage(handles[j]);
            return -1;
        }
        handles[i] = ImageHandle{h};
    }
    // The cells' handles follow each other: each cell knows its whole grid.
    for (int i = 0; i < count; ++i) {
        Image* cell = FindImage(Number(handles[i]));
        cell->firstCell = Number(handles[0]);
        cell->cells = count;
    }
    return 0;
}

// Moves a picture to the front of the decode queue. It does nothing once the picture's textures
// exist, because the sheet has been dropped by then.
void SdlPlatform::DecodeSoon(ImageHandle handle) {
    const Image* image = FindImage(Number(handle));
    if (image != nullptr && image->sheet != nullptr && decoder_ != nullptr) {
        decoder_->AddFirst(image->sheet);
    }
}

int SdlPlatform::ImageSize(ImageHandle handle, int* width, int* height) {
    const Image* image = FindImage(Number(handle));
    if (image == nullptr) return -1;
    if (width != nullptr) *width = image->width;
    if (height != nullptr) *height = image->height;
    return 0;
}

// Destroys only this cell's texture. Other cells of its grid keep the shared sheet, and
// MakeTextures skips the missing handle.
int SdlPlatform::DeleteImage(ImageHandle handle) {
    auto it = images_.find(Number(handle));
    if (it == images_.end()) return -1;
    if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    images_.erase(it);
    return 0;
}

void SdlPlatform::DeleteAllImages() {
    // Sheets still waiting for the pool are let go with their pictures.
    if (decoder_ != nullptr) decoder_->Clear();
    sheetsByPath_.clear();
    for (auto& [handle, image] : images_) {
        if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    }
    images_.clear();
}

// For example, with paintEvery 10 a headless run paints frames 0, 10, 20 and so on, plus any frame
// that has a screenshot due.
bool SdlPlatform::Rasterising() const {
    if (renderer_ == nullptr) return false;
    // A headless run only paints the frames somebody asked to see.
    if (!options_.headless) return true;
    if (options_.paintEvery > 0 && frame_ % options_.paintEvery == 0) return true;
    return AnyScreenshotForFrame(frame_);
}

// A texture keeps its blend settings between draws, so every draw sets all three again.
void SdlPlatform::ApplyTextureBlend(const Image& image) const {
    SDL_BlendMode mode = blendMode_ == kBlendAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // A fully opaque picture drawn fully opaque is a plain copy: much cheaper in software.
    if (mode == SDL_BLENDMODE_BLEND && blendParam_ == 255 && image.opaque)
        mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(image.texture, mode);
    SDL_SetTextureAlphaMod(image.texture, static_cast<Uint8>(blendParam_));
    SDL_SetTextureColorMod(image.texture, 255, 255, 255);
}

// DrawRect passes blendParam_ as the draw colour's alpha. At 255 with the normal blend, that is a
// plain overwrite.
void SdlPlatform::ApplyDrawBlend() const {
    SDL_BlendMode mode = blendMode_ == kBlendAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (mode == SDL_BLENDMODE_BLEND && blendParam_ == 255) mode = SDL_BLENDMODE_NONE;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void SdlPlatform::DrawImage(int x, int y, ImageHandle handle, bool) {
    Image* image = DrawableImage(Number(handle));
    if (image == nullptr) return;
    ApplyTextureBlend(*image);
    const SDL_Rect dst{x, y, image->width, image->height};
    SDL_RenderCopy(renderer_, image->texture, nullptr, &dst);
}

void SdlPlatform::DrawImageF(float x, float y, ImageHandle handle, bool) {
    Image* image = DrawableImage(Number(handle));
    if (image == nullptr) return;
    ApplyTextureBlend(*image);
    const SDL_FRect dst{x, y, static_cast<float>(image->width), static_cast<float>(image->height)};
    SDL_RenderCopyF(renderer_, image->texture, nullptr, &dst);
}

// The angle is in radians. A scale that is not positive and finite, or an angle that is not
// finite, draws nothing.
void SdlPlatform::DrawImageRotated(int cx, int cy, double scale, double angle, ImageHandle handle,
                                   bool, bool mirror) {
    if (!std::isfinite(scale) || !std::isfinite(angle) || scale <= 0.0) return;
    Image* image = DrawableImage(Number(handle));
    if (image == nullptr) return;
    const double w = image->width * scale;
    const double h = image->height * scale;
    ApplyTextureBlend(*image);
    // The clipped path draws an axis-aligned quad, so it is taken only when the angle is an exact
    // multiple of 2π, which includes 0.
    if ((w > 4 * kScreenWidth || h > 4 * kScreenHeight) &&
        std::fmod(angle, 2.0 * 3.14159265358979) == 0.0) {
        // A picture magnified far beyond the screen (a logo zooming in): draw only the part
        // that is on screen, with exact texture coordinates, instead of a giant rectangle.
        DrawMagnified(*image, cx - w / 2.0, cy - h / 2.0, w, h, mirror);
        return;
    }
    if (w > 65536.0 || h > 65536.0) return;  // turned and enormous: nothing worth painting
    const SDL_FRect dst{static_cast<float>(cx - w / 2.0), static_cast<float>(cy - h / 2.0),
                        static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyExF(renderer_, image->texture, nullptr, &dst, angle * kRadiansToDegrees, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// Clips the scaled rectangle to the screen and maps each clipped corner back to texture
// coordinates. For example, with left = -5000 and w = 10000, screen x 0 samples u = 0.5. Mirroring
// flips u to 1 - f.
void SdlPlatform::DrawMagnified(const Image& image, double left, double top, double w, double h,
                                bool mirror) {
    const double x0 = std::max(left, 0.0);
    const double y0 = std::max(top, 0.0);
    const double x1 = std::min(left + w, static_cast<double>(kScreenWidth));
    const double y1 = std::min(top + h, static_cast<double>(kScreenHeight));
    if (x1 <= x0 || y1 <= y0) return;
    auto u = [&](double x) {
        const double f = (x - left) / w;
        return static_cast<float>(mirror ? 1.0 - f : f);
    };
    auto v = [&](double y) { return static_cast<float>((y - top) / h); };
    const SDL_Color c{255, 255, 255, static_cast<Uint8>(blendParam_)};
    const SDL_Vertex quad[4] = {
        {{static_cast<float>(x0), static_cast<float>(y0)}, c, {u(x0), v(y0)}},
        {{static_cast<float>(x1), static_cast<float>(y0)}, c, {u(x1), v(y0)}},
        {{static_cast<float>(x1), static_cast<float>(y1)}, c, {u(x1), v(y1)}},
        {{static_cast<float>(x0), static_cast<float>(y1)}, c, {u(x0), v(y1)}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, image.texture, quad, 4, indices, 6);
}

// The four corners receive the image's top-left, top-right, bottom-right and bottom-left, in that
// order. The indices split the quad into the triangles 0-1-2 and 0-2-3.
void SdlPlatform::DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                ImageHandle handle, bool) {
    Image* image = DrawableImage(Number(handle));
    if (image == nullptr) return;
    ApplyTextureBlend(*image);
    const Uint8 a = static_cast<Uint8>(blendParam_);
    const SDL_Color c{255, 255, 255, a};
    const SDL_Vertex v[4] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, c, {0.0f, 0.0f}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, c, {1.0f, 0.0f}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, c, {1.0f, 1.0f}},
        {{static_cast<float>(x4), static_cast<float>(y4)}, c, {0.0f, 1.0f}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, image->texture, v, 4, indices, 6);
}

// The colour is 0xRRGGBB, so 0x336699 gives red 0x33, green 0x66 and blue 0x99. x2 and y2 are
// exclusive: (10,10) to (20,15) covers 10x5 pixels, and an empty or inverted box draws nothing.
void SdlPlatform::DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled) {
    if (!Rasterising()) return;
    if (x2 <= x1 || y2 <= y1) return;
    ApplyDrawBlend();
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((colour >> 16) & 0xFF),
                           static_cast<Uint8>((colour >> 8) & 0xFF),
                           static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>(blendParam_));
    const SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    if (filled) {
        SDL_RenderFillRect(renderer_, &r);
    } else {
        SDL_RenderDrawRect(renderer_, &r);
    }
}

// --- Sound ----------------------------------------------------------------------------------

namespace {

// Runs on SDL's audio thread. With 16-bit stereo, each frame is 4 bytes, so length / 4 frames are
// mixed.
void AudioCallback(void* userdata, Uint8* stream, int length) {
    static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

}  // namespace

// Each failure falls back to an engine without a device rather than none. The callback's userdata
// points into audio_, so audio_ must not be replaced while the device is open; CloseAudio closes
// the device first.
void SdlPlatform::OpenAudio() {
    if (options_.headless) {
        audio_ = std::make_unique<AudioEngine>(false);
        return;
    }
    audio_ = std::make_unique<AudioEngine>(true);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "marrowfen: no sound: %s\n", SDL_GetError());
        audio_ = std::make_unique<AudioEngine>(false);
        return;
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = &audio_->mixer();
    SDL_AudioSpec have;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ == 0) {
        std::fprintf(stderr, "marrowfen: no sound device: %s\n", SDL_GetError());
        // Without a device the mixer still runs, one frame's worth at a time.
        audio_ = std::make_unique<AudioEngine>(false);
        return;
    }
    // The device opens paused, and sound starts only once it is unpaused here.
    SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlPlatform::CloseAudio() {
    if (audioDevice_ != 0) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }
    audio_.reset();
}

// recordedAudio_ fills only while no device is open, because Pump receives it from SampleInput.
// The header's data size is samples times 2 bytes, and each sample is written little-endian.
void SdlPlatform::WriteRecordedAudio() {
    if (options_.recordAudioPath.empty()) return;
    std::vector<std::uint8_t> wav =
        WavHeader(2, kMixRate, 16, static_cast<std::uint32_t>(recordedAudio_.size() * 2));
    for (std::int16_t v : recordedAudio_) AppendLe16(wav, static_cast<std::uint16_t>(v));
    std::FILE* f = std::fopen(options_.recordAudioPath.c_str(), "wb");
    if (f == nullptr || std::fwrite(wav.data(), 1, wav.size(), f) != wav.size()) {
        std::fprintf(stderr, "marrowfen: cannot write %s\n", options_.recordAudioPath.c_str());
    }
    if (f != nullptr) std::fclose(f);
}

// For example, if kMixRate were 44100, each frame adds 705600 to the due count. That gives 705
// frames now and carries 600, so the fractions add up to an extra frame over time.
void SdlPlatform::SampleInput() {
    PlatformCommon::SampleInput();
    if (audio_ && audioDevice_ == 0) {
        // No device: the mixer follows the game's clock, 16 ms of sound per frame.
        audioDue_ += static_cast<long long>(kMixRate) * 16;
        const int frames = static_cast<int>(audioDue_ / 1000);
        audioDue_ %= 1000;
        audio_->Pump(frames, options_.recordAudioPath.empty() ? nullptr : &recordedAudio_);
    }
}

// Without an engine, meaning before InitPlatform or after shutdown, every sound call below fails
// with -1 or kSoundLoadFailed.
SoundHandle SdlPlatform::LoadSound(const char* path) {
    if (!audio_) return kSoundLoadFailed;
    std::vector<std::uint8_t> bytes;
    if (!files_.ReadAll(path, bytes)) return kSoundLoadFailed;
    return SoundHandle{audio_->Load(std::move(bytes))};
}

int SdlPlatform::PlaySound(SoundHandle handle, bool) {
    return audio_ ? audio_->Play(Number(handle)) : -1;
}
int SdlPlatform::StopSound(SoundHandle handle) {
    return audio_ ? audio_->Stop(Number(handle)) : -1;
}
int SdlPlatform::IsSoundPlaying(SoundHandle handle) {
    return audio_ ? audio_->IsPlaying(Number(handle)) : -1;
}
int SdlPlatform::SetSoundVolume(int volume, SoundHandle handle) {
    return audio_ ? audio_->SetVolume(volume, Number(handle)) : -1;
}
int SdlPlatform::SetSoundLoopPosition(int milliseconds, SoundHandle handle) {
    return audio_ ? audio_->SetLoopPosition(milliseconds, Number(handle)) : -1;
}
int SdlPlatform::DeleteSound(SoundHandle handle) {
    return audio_ ? audio_->Delete(Number(handle)) : -1;
}
void SdlPlatform::DeleteAllSounds() {
    if (audio_) audio_->DeleteAll();
}

// --- Input devices ---------------------------------------------------------------------

void SdlPlatform::SampleDevices() {
    // Headless runs keep the previous device state, which scripted input can supply.
    if (!sdlStarted_ || window_ == nullptr) return;
    int wx = 0;
    int wy = 0;
    Uint32 buttons = 0;
    // Outside the window, the pointer is still followed through its global position minus the
    // window's position, but buttons count as released.
    if (SDL_GetMouseFocus() == window_) {
        buttons = SDL_GetMouseState(&wx, &wy);
    } else {
        int gx = 0;
        int gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        int px = 0;
        int py = 0;
        SDL_GetWindowPosition(window_, &px, &py);
        wx = gx - px;
        wy = gy - py;
        buttons = 0;
    }
    deviceButtons_ = ((buttons & SDL_BUTTON_LMASK) ? kMouseLeft : 0) |
                     ((buttons & SDL_BUTTON_RMASK) ? kMouseRight : 0) |
                     ((buttons & SDL_BUTTON_MMASK) ? kMouseMiddle : 0);
    // From window points to back-buffer pixels. If kScreenWidth were 640, with 2 pixels per point
    // and a box at x = 240 and w = 1440, a point at 200 gives (400 - 240)*640/1440 = 71.1, which
    // floors to 71.
    const PointScale scale = WindowScale();
    deviceX_ = static_cast<int>(
        std::floor((wx * scale.pixelsPerPointX - scale.box.x) * kScreenWidth / scale.box.w));
    deviceY_ = static_cast<int>(
        std::floor((wy * scale.pixelsPerPointY - scale.box.y) * kScreenHeight / scale.box.h));

    const Uint8* state = SDL_GetKeyboardState(nullptr);
    // The key array is rebuilt on every sample. A -1, and any code outside 0 to 255, is skipped.
    std::memset(deviceKeys_, 0, sizeof deviceKeys_);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        if (state[s] == 0) continue;
        const int code = KeyCodeFromScancode(static_cast<SDL_Scancode>(s));
        if (code >= 0 && code < 256) deviceKeys_[code] = 1;
    }
    // Pads run after the mouse so that they move the position just sampled.
    ApplyPads();
}

int SdlPlatform::DeviceMouseButtons() { return deviceButtons_; }

int SdlPlatform::DeviceWheel(bool clear) {
    const int w = wheel_;
    if (clear) wheel_ = 0;
    return w;
}

void SdlPlatform::DeviceKeys(std::uint8_t keys[256]) { std::memcpy(keys, deviceKeys_, 256); }

void SdlPlatform::DeviceMousePosition(int* x, int* y) {
    *x = deviceX_;
    *y = deviceY_;
}

// Stores the position, then reverses WindowScale's mapping so the system pointer lands on the same
// back-buffer pixel.
void SdlPlatform::DeviceSetMousePosition(int x, int y) {
    deviceX_ = x;
    deviceY_ = y;
    if (window_ == nullptr) return;
    const PointScale scale = WindowScale();
    const double px = scale.box.x + static_cast<double>(x) * scale.box.w / kScreenWidth;
    const double py = scale.box.y + static_cast<double>(y) * scale.box.h / kScreenHeight;
    SDL_WarpMouseInWindow(window_, static_cast<int>(px / scale.pixelsPerPointX),
                          static_cast<int>(py / scale.pixelsPerPointY));
}

// For example, a 800x600-point window with a 1600x1200 output gives 2 pixels per point on each
// axis. Any zero size falls back to 1, so the callers' divisions stay defined.
SdlPlatform::PointScale SdlPlatform::WindowScale() const {
    // Window points -> renderer pixels (they differ on high-density screens) -> back buffer.
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    int ow = ww;
    int oh = wh;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    PointScale scale;
    scale.pixelsPerPointX = ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
    scale.pixelsPerPointY = wh > 0 && oh > 0 ? static_cast<double>(oh) / wh : 1.0;
    scale.box = LetterboxRect();
    if (scale.box.w <= 0) scale.box.w = 1;
    if (scale.box.h <= 0) scale.box.h = 1;
    return scale;
}

}  // namespace mf
