/*
 * Turns the text of an input script into frame-stamped events and plays them into an
 * InputSnapshot. ParseInputScript checks every line and yields either the whole list, sorted by
 * frame, or nothing plus a message. InputScript holds that list with a cursor, next_, that only
 * moves forward. ApplyThrough, called with rising frames, therefore applies each event exactly
 * once. Append puts later events behind the cursor and drops the already applied front when it
 * grows large.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "platform/input.h"
#include "platform/key_codes.h"

namespace mf {

namespace {

// strtol alone would accept "12x" and values beyond int. The end check rejects trailing
// characters, errno catches overflow of long, and the range check catches values that fit a long
// but not an int: "3000000000" parses on a 64-bit long but fails v > INT_MAX.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Returning 0 for an unknown name is what the caller tests for, so every valid button must map to
// a nonzero bit.
int ButtonBit(const std::string& name) {
    if (name == "left") return kMouseLeft;
    if (name == "right") return kMouseRight;
    if (name == "middle") return kMouseMiddle;
    return 0;
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events,
                      std::string& error) {
    events.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Clearing events means a failed parse never leaves a partial list. lineNumber counts blank
    // and comment lines too, so the number in the message matches the file.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        events.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // A script saved with CR LF endings reads the same (and its error lines stay one line).
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Whatever follows '#' is a comment. A line that is blank or only a comment yields no
        // words and is skipped below.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        InputEvent e;
        if (!ParseInt(w[0], e.frame) || e.frame < 1) return fail("bad frame number '" + w[0] + "'");
        if (w.size() < 2) return fail("missing event");
        const std::string& kind = w[1];
        // Word counts must match exactly, so "mouse 1 2 3" fails instead of ignoring the extra
        // word.
        auto want = [&](std::size_t n) { return w.size() == n; };
        if (kind == "mouse") {
            if (!want(4) || !ParseInt(w[2], e.a) || !ParseInt(w[3], e.b))
                return fail("expected 'mouse X Y'");
            e.kind = InputEventKind::Mouse;
        } else if (kind == "down" || kind == "up") {
            // The assignment inside the test stores the bit and rejects an unknown button name in
            // one step.
            if (!want(3) || (e.a = ButtonBit(w[2])) == 0)
                return fail("expected '" + kind + " left|right|middle'");
            e.kind = kind == "down" ? InputEventKind::Down : InputEventKind::Up;
        } else if (kind == "wheel") {
            if (!want(3) || !ParseInt(w[2], e.a)) return fail("expected 'wheel N'");
            e.kind = InputEventKind::Wheel;
        } else if (kind == "keydown" || kind == "keyup") {
            if (!want(3) || (e.a = KeyCodeFromName(w[2].c_str())) < 0)
                return fail("unknown key in '" + line + "'");
            e.kind = kind == "keydown" ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        } else if (kind == "close") {
            if (!want(2)) return fail("expected 'close'");
            e.kind = InputEventKind::Close;
        } else {
            return fail("unknown event '" + kind + "'");
        }
        events.push_back(e);
    }
    // Events of one frame keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& x, const InputEvent& y) { return x.frame < y.frame; });
    return true;
}

void InputScript::Reset(std::vector<InputEvent> events) {
    events_ = std::move(events);
    next_ = 0;
}

void InputScript::Append(const std::vector<InputEvent>& events) {
    // Once the applied events are half the list, moving the rest down costs no more than
    // appending them did.
    if (next_ > 0 && next_ * 2 >= events_.size()) {
        events_.erase(events_.begin(), events_.begin() + static_cast<long>(next_));
        next_ = 0;
    }
    events_.insert(events_.end(), events.begin(), events.end());
    // Only the part not yet applied is sorted. An appended event stamped for a frame already
    // passed moves ahead of the pending ones and runs at the next ApplyThrough. The stable sort
    // places new events of a shared frame after the older ones.
    std::stable_sort(events_.begin() + static_cast<long>(next_), events_.end(),
                     [](const InputEvent& x, const InputEvent& y) { return x.frame < y.frame; });
}

// Each call resumes where the last one stopped. A frame skipped between calls still gets its
// events, and repeating the same frame applies nothing new.
void InputScript::ApplyThrough(int frame, InputSnapshot& s) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
            case InputEventKind::Mouse:
                s.mouseX = e.a;
                s.mouseY = e.b;
                break;
            case InputEventKind::Down:
                // Buttons are set and cleared bit by bit, so pressing one that is already down, or
                // releasing one that is up, changes nothing.
                s.buttons |= e.a;
                break;
            case InputEventKind::Up:
                s.buttons &= ~e.a;
                break;
            case InputEventKind::Wheel: {
                // Steps pile up until read; a script that piles up more than an int holds stops
                // at its end instead of turning the wheel the other way.
                const long long steps = static_cast<long long>(s.wheel) + e.a;
                s.wheel = static_cast<int>(std::clamp<long long>(steps, INT_MIN, INT_MAX));
                break;
            }
            case InputEventKind::KeyDown:
                // The mask keeps the index inside the 256-entry table. Parsed codes come from
                // KeyCodeFromName and are all below 0x100.
                s.keys[e.a & 0xFF] = 1;
                break;
            case InputEventKind::KeyUp:
                s.keys[e.a & 0xFF] = 0;
                break;
            case InputEventKind::Close:
                // The flag stays set; nothing here clears it.
                s.closeRequested = true;
                break;
        }
    }
}

}  // namespace mf
