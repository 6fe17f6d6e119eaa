/*
 * Maps between the key names used in input scripts and the codes of key_codes.h, in both
 * directions. Single letters go through kLetterCodes, indexed by alphabet position, because the
 * letter codes follow keyboard rows rather than the alphabet. Every other name is found by a
 * linear search of kNamedKeys.
 */
#include "platform/key_codes.h"

#include <cstring>

namespace mf {

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// Order matters when looking up a name by code: where two names share a code, the earlier one
// wins, so "return" is listed before "enter".
constexpr NamedKey kNamedKeys[] = {
    {"escape", kKeyEscape},
    {"space", kKeySpace},
    {"lshift", kKeyLeftShift},
    {"rshift", kKeyRightShift},
    {"lctrl", kKeyLeftControl},
    {"rctrl", kKeyRightControl},
    {"lalt", kKeyLeftAlt},
    {"ralt", kKeyRightAlt},
    {"return", kKeyReturn},
    {"enter", kKeyReturn},
    {"tab", kKeyTab},
    {"backspace", kKeyBackspace},
    {"up", kKeyUp},
    {"down", kKeyDown},
    {"left", kKeyLeft},
    {"right", kKeyRight},
    {"kp0", kKeyPad0},
    {"kp1", kKeyPad1},
    {"kp2", kKeyPad2},
    {"kp3", kKeyPad3},
    {"kp4", kKeyPad4},
    {"kp5", kKeyPad5},
    {"kp6", kKeyPad6},
    {"kp7", kKeyPad7},
    {"kp8", kKeyPad8},
    {"kp9", kKeyPad9},
    {"0", kKey0},
    {"1", kKey1},
    {"2", kKey2},
    {"3", kKey3},
    {"4", kKey4},
    {"5", kKey5},
    {"6", kKey6},
    {"7", kKey7},
    {"8", kKey8},
    {"9", kKey9},
    {"f1", kKeyF1},
    {"f2", kKeyF2},
    {"f3", kKeyF3},
    {"f4", kKeyF4},
    {"f5", kKeyF5},
    {"f6", kKeyF6},
    {"f7", kKeyF7},
    {"f8", kKeyF8},
    {"f9", kKeyF9},
    {"f10", kKeyF10},
    {"f11", kKeyF11},
    {"f12", kKeyF12},
};

// Indexed by letter minus 'a': entry 0 is kKeyA (0x1E) and entry 16 is kKeyQ (0x10).
constexpr int kLetterCodes[26] = {
    kKeyA, kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK, kKeyL, kKeyM,
    kKeyN, kKeyO, kKeyP, kKeyQ, kKeyR, kKeyS, kKeyT, kKeyU, kKeyV, kKeyW, kKeyX, kKeyY, kKeyZ,
};

}  // namespace

// Returns a pointer to static storage, or nullptr for a code with no name here, such as kKeyHome.
const char* KeyNameFromCode(int code) {
    static constexpr const char* kLetters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                 "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                 "s", "t", "u", "v", "w", "x", "y", "z"};
    for (int i = 0; i < 26; ++i) {
        if (kLetterCodes[i] == code) return kLetters[i];
    }
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == code) return k.name;  // the first name of a key with two ("return")
    }
    return nullptr;
}

int KeyCodeFromName(const char* name) {
    if (name == nullptr) return -1;
    // Only a single lower-case letter takes this path. name[1] is read only after name[0] proved
    // to be a letter, so an empty string stops at the first test. "A" or "ab" fall through to the
    // table and return -1.
    if (name[0] >= 'a' && name[0] <= 'z' && name[1] == '\0') return kLetterCodes[name[0] - 'a'];
    for (const NamedKey& k : kNamedKeys) {
        if (std::strcmp(k.name, name) == 0) return k.code;
    }
    return -1;
}

}  // namespace mf
