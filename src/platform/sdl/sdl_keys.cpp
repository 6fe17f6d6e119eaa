/*
 * Translates SDL scancodes, which name physical key positions rather than the characters a layout
 * puts on them, into the program's own key-table codes. SdlPlatform::SampleDevices calls it for
 * every pressed scancode and fills a 256-entry key array with the results. Letters, the number row
 * and F1 to F10 are found from ranges, since SDL numbers each of those runs consecutively. Every
 * other key goes through one switch. Any key the table has no place for gives -1, and the caller
 * skips it.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/key_codes.h"

namespace mf {

// The result is either -1 or a code from key_codes.h. SampleDevices keeps only codes from 0 to
// 255, so a new key added here must have a code in that range.
int KeyCodeFromScancode(SDL_Scancode s) {
    // Letters are looked up in a table instead of computed as kKeyA plus an offset, so the key
    // table's letter codes need not be consecutive or in alphabetical order. Only SDL's A..Z run
    // is assumed to be contiguous.
    static constexpr int kLetters[26] = {
        kKeyA, kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK, kKeyL, kKeyM,
        kKeyN, kKeyO, kKeyP, kKeyQ, kKeyR, kKeyS, kKeyT, kKeyU, kKeyV, kKeyW, kKeyX, kKeyY, kKeyZ,
    };
    // Worked example: SDL_SCANCODE_C minus SDL_SCANCODE_A is 2, which picks kLetters[2], that is
    // kKeyC.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return kLetters[s - SDL_SCANCODE_A];
    // SDL orders the number row 1..9, 0, exactly like the key table.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) return kKey1 + (s - SDL_SCANCODE_1);
    // The range stops at F10. F11 and the keys above it are mapped one by one in the switch, so
    // the key table need not number them straight after kKeyF10.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) return kKeyF1 + (s - SDL_SCANCODE_F1);
    // Every scancode not caught by a range test above is either mapped here one to one or falls to
    // the default. Two scancodes share kKeyBackslash, so that code cannot tell which of the two
    // keys was pressed.
    switch (s) {
        case SDL_SCANCODE_RETURN:
            return kKeyReturn;
        case SDL_SCANCODE_ESCAPE:
            return kKeyEscape;
        case SDL_SCANCODE_BACKSPACE:
            return kKeyBackspace;
        case SDL_SCANCODE_TAB:
            return kKeyTab;
        case SDL_SCANCODE_SPACE:
            return kKeySpace;
        case SDL_SCANCODE_MINUS:
            return kKeyMinus;
        case SDL_SCANCODE_EQUALS:
            return kKeyEquals;
        case SDL_SCANCODE_LEFTBRACKET:
            return kKeyLeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return kKeyRightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return kKeyBackslash;
        case SDL_SCANCODE_NONUSHASH:
            return kKeyBackslash;  // the same physical place on ISO boards
        case SDL_SCANCODE_SEMICOLON:
            return kKeySemicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return kKeyApostrophe;
        case SDL_SCANCODE_GRAVE:
            return kKeyGrave;
        case SDL_SCANCODE_COMMA:
            return kKeyComma;
        case SDL_SCANCODE_PERIOD:
            return kKeyPeriod;
        case SDL_SCANCODE_SLASH:
            return kKeySlash;
        case SDL_SCANCODE_CAPSLOCK:
            return kKeyCapsLock;
        case SDL_SCANCODE_F11:
            return kKeyF11;
        case SDL_SCANCODE_F12:
            return kKeyF12;
        case SDL_SCANCODE_F13:
            return kKeyF13;
        case SDL_SCANCODE_F14:
            return kKeyF14;
        case SDL_SCANCODE_F15:
            return kKeyF15;
        case SDL_SCANCODE_PRINTSCREEN:
            return kKeySysRq;
        case SDL_SCANCODE_SCROLLLOCK:
            return kKeyScrollLock;
        case SDL_SCANCODE_PAUSE:
            return kKeyPause;
        case SDL_SCANCODE_INSERT:
            return kKeyInsert;
        case SDL_SCANCODE_HOME:
            return kKeyHome;
        case SDL_SCANCODE_PAGEUP:
            return kKeyPageUp;
        case SDL_SCANCODE_DELETE:
            return kKeyDelete;
        case SDL_SCANCODE_END:
            return kKeyEnd;
        case SDL_SCANCODE_PAGEDOWN:
            return kKeyPageDown;
        case SDL_SCANCODE_RIGHT:
            return kKeyRight;
        case SDL_SCANCODE_LEFT:
            return kKeyLeft;
        case SDL_SCANCODE_DOWN:
            return kKeyDown;
        case SDL_SCANCODE_UP:
            return kKeyUp;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return kKeyNumLock;
        case SDL_SCANCODE_KP_DIVIDE:
            return kKeyPadDivide;
        case SDL_SCANCODE_KP_MULTIPLY:
            return kKeyPadMultiply;
        case SDL_SCANCODE_KP_MINUS:
            return kKeyPadMinus;
        case SDL_SCANCODE_KP_PLUS:
            return kKeyPadPlus;
        case SDL_SCANCODE_KP_ENTER:
            return kKeyPadEnter;
        case SDL_SCANCODE_KP_1:
            return kKeyPad1;
        case SDL_SCANCODE_KP_2:
            return kKeyPad2;
        case SDL_SCANCODE_KP_3:
            return kKeyPad3;
        case SDL_SCANCODE_KP_4:
            return kKeyPad4;
        case SDL_SCANCODE_KP_5:
            return kKeyPad5;
        case SDL_SCANCODE_KP_6:
            return kKeyPad6;
        case SDL_SCANCODE_KP_7:
            return kKeyPad7;
        case SDL_SCANCODE_KP_8:
            return kKeyPad8;
        case SDL_SCANCODE_KP_9:
            return kKeyPad9;
        case SDL_SCANCODE_KP_0:
            return kKeyPad0;
        case SDL_SCANCODE_KP_PERIOD:
            return kKeyPadPeriod;
        case SDL_SCANCODE_KP_EQUALS:
            return kKeyPadEquals;
        case SDL_SCANCODE_KP_COMMA:
            return kKeyPadComma;
        case SDL_SCANCODE_NONUSBACKSLASH:
            return kKeyNonUsBackslash;
        case SDL_SCANCODE_APPLICATION:
            return kKeyApplication;
        case SDL_SCANCODE_POWER:
            return kKeyPower;
        // The five international keys map to kKeyInternational1, kKeyKana, kKeyYen, kKeyConvert
        // and kKeyNoConvert, in that order.
        case SDL_SCANCODE_INTERNATIONAL1:
            return kKeyInternational1;
        case SDL_SCANCODE_INTERNATIONAL2:
            return kKeyKana;
        case SDL_SCANCODE_INTERNATIONAL3:
            return kKeyYen;
        case SDL_SCANCODE_INTERNATIONAL4:
            return kKeyConvert;
        case SDL_SCANCODE_INTERNATIONAL5:
            return kKeyNoConvert;
        case SDL_SCANCODE_LCTRL:
            return kKeyLeftControl;
        case SDL_SCANCODE_LSHIFT:
            return kKeyLeftShift;
        case SDL_SCANCODE_LALT:
            return kKeyLeftAlt;
        case SDL_SCANCODE_LGUI:
            return kKeyLeftWindows;
        case SDL_SCANCODE_RCTRL:
            return kKeyRightControl;
        case SDL_SCANCODE_RSHIFT:
            return kKeyRightShift;
        case SDL_SCANCODE_RALT:
            return kKeyRightAlt;
        case SDL_SCANCODE_RGUI:
            return kKeyRightWindows;
        case SDL_SCANCODE_MUTE:
            return kKeyMute;
        case SDL_SCANCODE_VOLUMEUP:
            return kKeyVolumeUp;
        case SDL_SCANCODE_VOLUMEDOWN:
            return kKeyVolumeDown;
        case SDL_SCANCODE_AUDIONEXT:
            return kKeyNextTrack;
        case SDL_SCANCODE_AUDIOPREV:
            return kKeyPrevTrack;
        case SDL_SCANCODE_AUDIOSTOP:
            return kKeyMediaStop;
        case SDL_SCANCODE_AUDIOPLAY:
            return kKeyPlayPause;
        case SDL_SCANCODE_MEDIASELECT:
            return kKeyMediaSelect;
        case SDL_SCANCODE_MAIL:
            return kKeyMail;
        case SDL_SCANCODE_CALCULATOR:
            return kKeyCalculator;
        case SDL_SCANCODE_COMPUTER:
            return kKeyComputer;
        case SDL_SCANCODE_AC_SEARCH:
            return kKeyWebSearch;
        case SDL_SCANCODE_AC_HOME:
            return kKeyWebHome;
        case SDL_SCANCODE_AC_BACK:
            return kKeyWebBack;
        case SDL_SCANCODE_AC_FORWARD:
            return kKeyWebForward;
        case SDL_SCANCODE_AC_STOP:
            return kKeyWebStop;
        case SDL_SCANCODE_AC_REFRESH:
            return kKeyWebRefresh;
        case SDL_SCANCODE_AC_BOOKMARKS:
            return kKeyWebBookmarks;
        case SDL_SCANCODE_SLEEP:
            return kKeySleep;
        // Keys the table lacks, and unused scancodes, come back as -1 rather than as a wrong code.
        default:
            return -1;
    }
}

}  // namespace mf
