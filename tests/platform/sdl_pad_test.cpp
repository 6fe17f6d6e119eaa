// A game controller plugged into the real backend: SDL's virtual joystick stands in for a pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/key_codes.h"
#include "platform/sdl/sdl_platform.h"

namespace mf {
namespace {

class SdlPadTest : public ::testing::Test {
  protected:
    SdlPadTest() {
        // A window without a screen and sound without a device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy window never has the focus, and SDL hides pads from unfocused windows.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        PlatformOptions o;
        o.headless = false;
        platform = std::make_unique<SdlPlatform>(o);
        platform->SetWindowed(true);
        started = platform->InitPlatform() == 0;
    }
    ~SdlPadTest() override {
        if (started) platform->ShutdownPlatform();
    }

    // A frame as the game sees it: messages, then the devices.
    void Frame() {
        platform->ProcessMessages();
        platform->SampleInput();
    }

    int Plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }

    std::unique_ptr<SdlPlatform> platform;
    bool started = false;
};

TEST_F(SdlPadTest, APadPluggedInPlaysAndOnePulledOutLetsGo) {
    if (!started) GTEST_SKIP() << "SDL would not start: " << SDL_GetError();
    const int index = Plug();
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    Frame();  // the pad announces itself

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    Frame();
    Frame();
    std::uint8_t keys[256];
    platform->GetKeyboardState(keys);
    EXPECT_EQ(keys[kKeyA], 1);      // walking left
    EXPECT_EQ(keys[kKeySpace], 1);  // X: tavik's dump
    EXPECT_EQ(platform->GetMouseButtons() & kMouseLeft, kMouseLeft);

    // Pulled out while held: nothing stays down.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Frame();
    Frame();
    platform->GetKeyboardState(keys);
    EXPECT_EQ(keys[kKeyA], 0);
    EXPECT_EQ(keys[kKeySpace], 0);
    EXPECT_EQ(platform->GetMouseButtons() & kMouseLeft, 0);
}

}  // namespace
}  // namespace mf
