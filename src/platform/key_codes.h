// Keyboard codes of the 256-entry key table: the classic PC scan-code numbering, with the keys
// that arrive behind an 0xE0 prefix moved up by 0x80.
#pragma once

namespace mf {

// Every value is below 0x100, so each one indexes the 256-entry key table directly, and no key
// uses 0. Letters follow keyboard rows (Q 0x10, A 0x1E, Z 0x2C) rather than the alphabet, so no
// letter code can be computed from its character.
enum KeyCode : int {
    kKeyEscape = 0x01, kKey1 = 0x02, kKey2 = 0x03, kKey3 = 0x04, kKey4 = 0x05, kKey5 = 0x06,
    kKey6 = 0x07, kKey7 = 0x08, kKey8 = 0x09, kKey9 = 0x0A, kKey0 = 0x0B, kKeyMinus = 0x0C,
    kKeyEquals = 0x0D, kKeyBackspace = 0x0E, kKeyTab = 0x0F,
    kKeyQ = 0x10, kKeyW = 0x11, kKeyE = 0x12, kKeyR = 0x13, kKeyT = 0x14, kKeyY = 0x15,
    kKeyU = 0x16, kKeyI = 0x17, kKeyO = 0x18, kKeyP = 0x19, kKeyLeftBracket = 0x1A,
    kKeyRightBracket = 0x1B, kKeyReturn = 0x1C, kKeyLeftControl = 0x1D,
    kKeyA = 0x1E, kKeyS = 0x1F, kKeyD = 0x20, kKeyF = 0x21, kKeyG = 0x22, kKeyH = 0x23,
    kKeyJ = 0x24, kKeyK = 0x25, kKeyL = 0x26, kKeySemicolon = 0x27, kKeyApostrophe = 0x28,
    kKeyGrave = 0x29, kKeyLeftShift = 0x2A, kKeyBackslash = 0x2B,
    kKeyZ = 0x2C, kKeyX = 0x2D, kKeyC = 0x2E, kKeyV = 0x2F, kKeyB = 0x30, kKeyN = 0x31,
    kKeyM = 0x32, kKeyComma = 0x33, kKeyPeriod = 0x34, kKeySlash = 0x35, kKeyRightShift = 0x36,
    kKeyPadMultiply = 0x37, kKeyLeftAlt = 0x38, kKeySpace = 0x39, kKeyCapsLock = 0x3A,
    kKeyF1 = 0x3B, kKeyF2 = 0x3C, kKeyF3 = 0x3D, kKeyF4 = 0x3E, kKeyF5 = 0x3F, kKeyF6 = 0x40,
    kKeyF7 = 0x41, kKeyF8 = 0x42, kKeyF9 = 0x43, kKeyF10 = 0x44, kKeyNumLock = 0x45,
    kKeyScrollLock = 0x46, kKeyPad7 = 0x47, kKeyPad8 = 0x48, kKeyPad9 = 0x49,
    kKeyPadMinus = 0x4A, kKeyPad4 = 0x4B, kKeyPad5 = 0x4C, kKeyPad6 = 0x4D, kKeyPadPlus = 0x4E,
    kKeyPad1 = 0x4F, kKeyPad2 = 0x50, kKeyPad3 = 0x51, kKeyPad0 = 0x52, kKeyPadPeriod = 0x53,
    // F11 and F12 (0x57, 0x58) sit far from F10 (0x44), so a function key's code is not F1 plus an
    // offset.
    kKeyNonUsBackslash = 0x56, kKeyF11 = 0x57, kKeyF12 = 0x58, kKeyF13 = 0x64, kKeyF14 = 0x65,
    kKeyF15 = 0x66, kKeyKana = 0x70, kKeyInternational1 = 0x73, kKeyConvert = 0x79,
    kKeyNoConvert = 0x7B, kKeyYen = 0x7D, kKeyPadEquals = 0x8D, kKeyPrevTrack = 0x90,
    // Applying the 0x80 shift: kKeyPadEnter 0x9C is kKeyReturn 0x1C plus 0x80, kKeyRightControl
    // 0x9D is kKeyLeftControl 0x1D plus 0x80, and kKeyRightAlt 0xB8 is kKeyLeftAlt 0x38 plus 0x80.
    kKeyNextTrack = 0x99, kKeyPadEnter = 0x9C, kKeyRightControl = 0x9D, kKeyMute = 0xA0,
    kKeyCalculator = 0xA1, kKeyPlayPause = 0xA2, kKeyMediaStop = 0xA4, kKeyVolumeDown = 0xAE,
    kKeyVolumeUp = 0xB0, kKeyWebHome = 0xB2, kKeyPadComma = 0xB3, kKeyPadDivide = 0xB5,
    // The arrows and Home sit 0x80 above the keypad keys that share their base code (Up 0xC8
    // against Pad8 0x48, Left 0xCB against Pad4 0x4B, Home 0xC7 against Pad7 0x47), so both get
    // separate table entries.
    kKeySysRq = 0xB7, kKeyRightAlt = 0xB8, kKeyPause = 0xC5, kKeyHome = 0xC7, kKeyUp = 0xC8,
    kKeyPageUp = 0xC9, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyEnd = 0xCF, kKeyDown = 0xD0,
    kKeyPageDown = 0xD1, kKeyInsert = 0xD2, kKeyDelete = 0xD3, kKeyLeftWindows = 0xDB,
    kKeyRightWindows = 0xDC, kKeyApplication = 0xDD, kKeyPower = 0xDE, kKeySleep = 0xDF,
    kKeyWebSearch = 0xE5, kKeyWebBookmarks = 0xE6, kKeyWebRefresh = 0xE7, kKeyWebStop = 0xE8,
    kKeyWebForward = 0xE9, kKeyWebBack = 0xEA, kKeyComputer = 0xEB, kKeyMail = 0xEC,
    kKeyMediaSelect = 0xED,
};

// The lower-case names of scripted input ("escape", "a", "kp6", ...); -1 for an unknown name.
int KeyCodeFromName(const char* name);

}  // namespace mf
