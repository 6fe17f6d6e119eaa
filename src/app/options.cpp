/*
 * Turns argv into a CommandLine, taking '--flag value' and '--flag=value' alike and checking each
 * value as it is read; the first bad flag or value stops parsing with a one-line message. A file
 * the run will write needs an existing directory, and an --input script is read and parsed here,
 * so a bad path or script fails before any platform is built. Rules that tie flags together run
 * after the loop, where --autoplay also turns on scripted input. SplitStageList then breaks an
 * already checked --stage value into its names.
 */
#include "app/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mf {

const char* UsageText() {
    return "usage: marrowfen [options]\n"
           "  --headless            no window, no sound device, no frame sleep\n"
           "  --paint N             headless: paint every Nth frame as a window would (1: every\n"
           "                        frame; otherwise only the frames of --screenshot)\n"
           "  --frames N            shut down in order after N frames\n"
           "  --screenshot F:PATH   write the picture of frame F as a PNG (repeatable)\n"
           "  --input FILE          take mouse and keys from a script (\"FRAME EVENT ...\" lines)\n"
           "  --seed N              seed of the random numbers\n"
           "  --root DIR            directory holding data/, config.ini and scoreNote.dat\n"
           "  --record-audio PATH   headless: write the mixed sound to a WAV file\n"
           "  --record-input FILE   write every input event of the run as an input script\n"
           "                        (replay it with --input FILE and the same --seed)\n"
           "  --trace FILE          write one JSON line per frame of the main game\n"
           "  --stage NAME          play the stage file NAME (e.g. stage1_easy) straight away; "
           "when\n"
           "                        its result screen ends, print one line and exit with 0 on a\n"
           "                        clear, 3 on a fail (4 if the run ended before it was "
           "decided);\n"
           "                        NAME,NAME,... plays them in turn, a line each, and exits with\n"
           "                        3 if any failed\n"
           "  --laps N              with --stage, go through its list N times (0: until the run\n"
           "                        ends)\n"
           "  --autoplay            the game plays itself (with --stage, that stage; without, "
           "from\n"
           "                        the title through the menus)\n"
           "  --help                show this text\n";
}

namespace {

// Accepts only a decimal number with nothing after it, within lo..hi inclusive. On failure value
// is left as it was. Example: '12x' leaves end at 'x' and is refused, and a number past the long
// long range sets errno and is refused.
bool ParseLong(const std::string& text, long long lo, long long hi, long long& value) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so a stale error would otherwise refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi) return false;
    value = v;
    return true;
}

bool ParentDirectoryExists(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as 'out.wav' has no parent part and is checked against the current
    // directory.
    if (parent.empty()) parent = ".";
    std::error_code ec;
    return std::filesystem::is_directory(parent, ec);
}

// A stage file's own name: nothing that could lead the path elsewhere.
bool IsStageName(const std::string& name) {
    // Only ASCII letters, digits, '_' and '-' pass, up to 95 of them, so no '/', '.' or '\\' can
    // reach a path built from the name.
    if (name.empty() || name.size() > 95) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A --stage value: one stage file's name, or several separated by commas.
bool IsStageList(const std::string& list) {
    // Caps the whole list at 4000 characters before it is split.
    if (list.empty() || list.size() > 4000) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // On the last piece comma is npos, so comma - start wraps to a huge count that substr
        // clamps to the rest of the string. An empty piece, as in 'a,,b' or with a trailing comma,
        // fails IsStageName.
        if (!IsStageName(list.substr(start, comma - start))) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

// Checks nothing itself and relies on IsStageList having passed the value. 'a,b' gives {'a','b'},
// and an empty string gives one empty name.
std::vector<std::string> SplitStageList(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        names.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

bool ParseCommandLine(int argc, const char* const* argv, const std::string& defaultRoot,
                      CommandLine& out, std::string& error) {
    // Resets out on every call, so nothing from an earlier parse survives. The root starts as the
    // caller's directory until --root replaces it.
    out = CommandLine{};
    out.platform.root = defaultRoot;
    bool lapsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        bool hasValue = false;
        // Only a flag starting with '--' splits, at its first '='. The value may be empty, so
        // '--seed=' yields '' and ParseLong refuses it. '-h=1' is not split and falls through to
        // the unknown-option branch.
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasValue = true;
        }
        // Uses the joined value when there is one; otherwise takes the next argv entry and
        // advances i so the loop skips it. A value flag that is last in argv fails.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // A file the run will write: its directory must be there already.
        auto takeOutputPath = [&](std::string& into) -> bool {
            if (!takeValue()) return false;
            if (!ParentDirectoryExists(value)) {
                error = flag + ": the directory of '" + value + "' does not exist";
                return false;
            }
            into = value;
            return true;
        };
        // Refuses the '--flag=...' form for flags that take no value.
        auto noValue = [&]() -> bool {
            if (hasValue) {
                error = flag + " takes no value";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (flag == "--headless") {
            if (!noValue()) return false;
            out.platform.headless = true;
        } else if (flag == "--paint") {
            long long v = 0;
            if (!takeValue()) return false;
            // Any value in 1..1000000 is accepted here; whether --headless was also given is
            // checked only after the loop.
            if (!ParseLong(value, 1, 1000000, v)) {
                error = "--paint needs a number of frames from 1 to 1000000, not '" + value + "'";
                return false;
            }
            out.platform.paintEvery = static_cast<int>(v);
        } else if (flag == "--frames") {
            if (!takeValue()) return false;
            // The INT_MAX bound keeps the cast to int below exact.
            if (!ParseLong(value, 1, INT_MAX, n)) {
                error = "--frames needs a whole number of frames from 1 up, not '" + value + "'";
                return false;
            }
            out.platform.frameLimit = static_cast<int>(n);
        } else if (flag == "--screenshot") {
            if (!takeValue()) return false;
            const auto colon = value.find(':');
            // The frame number ends at the first ':', so the path itself may hold colons. '30:'
            // has nothing after the colon and fails the colon + 1 check. Each repeated
            // --screenshot appends its own frame and path.
            if (colon == std::string::npos || !ParseLong(value.substr(0, colon), 1, INT_MAX, n) ||
                colon + 1 >= value.size()) {
                error = "--screenshot needs FRAME:PATH with a frame from 1 up, not '" + value + "'";
                return false;
            }
            const std::string path = value.substr(colon + 1);
            if (!ParentDirectoryExists(path)) {
                error = "--screenshot: the directory of '" + path + "' does not exist";
                return false;
            }
            out.platform.screenshots.emplace_back(static_cast<int>(n), path);
        } else if (flag == "--input") {
            if (!takeValue()) return false;
            // Binary mode hands the script's bytes to the parser unchanged.
            std::ifstream in(value, std::ios::binary);
            // A directory opens as an empty stream: refuse it rather than play with no input.
            std::error_code ec;
            if (!in || std::filesystem::is_directory(value, ec)) {
                error = "--input: cannot read '" + value + "'";
                return false;
            }
            std::stringstream text;
            text << in.rdbuf();
            std::string why;
            // The parser's reason is returned prefixed with the file name. Parsed events go
            // straight into the platform options.
            if (!ParseInputScript(text.str(), out.platform.inputEvents, why)) {
                error = "--input " + value + ": " + why;
                return false;
            }
            out.platform.scriptedInput = true;
        } else if (flag == "--seed") {
            if (!takeValue()) return false;
            // The range is exactly that of a 32-bit unsigned value, so the cast keeps the number.
            if (!ParseLong(value, 0, 4294967295LL, n)) {
                error = "--seed needs a number from 0 to 4294967295, not '" + value + "'";
                return false;
            }
            out.platform.seed = static_cast<std::uint32_t>(n);
            out.seedGiven = true;
        } else if (flag == "--root") {
            if (!takeValue()) return false;
            std::error_code ec;
            // --root must name a directory that exists now. Data and saved files are then both
            // looked for there.
            if (!std::filesystem::is_directory(value, ec)) {
                error = "--root: '" + value + "' is not a directory";
                return false;
            }
            out.platform.root = value;
            out.rootGiven = true;
        } else if (flag == "--record-audio") {
            if (!takeOutputPath(out.platform.recordAudioPath)) return false;
        } else if (flag == "--record-input") {
            if (!takeOutputPath(out.platform.recordInputPath)) return false;
        } else if (flag == "--trace") {
            if (!takeOutputPath(out.tracePath)) return false;
        } else if (flag == "--stage") {
            if (!takeValue()) return false;
            if (!IsStageList(value)) {
                error =
                    "--stage needs the name of a stage file (letters, digits, '_' and '-', at "
                    "most 95; several separated by commas), not '" +
                    value + "'";
                return false;
            }
            // The whole comma-separated value is kept as given; main splits it with
            // SplitStageList.
            out.stage = value;
        } else if (flag == "--laps") {
            long long v = 0;
            if (!takeValue()) return false;
            // 0 is accepted and means the list repeats until the run ends.
            if (!ParseLong(value, 0, 1000000, v)) {
                error = "--laps needs a number from 0 to 1000000, not '" + value + "'";
                return false;
            }
            out.laps = static_cast<int>(v);
            lapsGiven = true;
        } else if (flag == "--autoplay") {
            if (!noValue()) return false;
            out.autoplay = true;
        } else {
            error = "unknown option '" + std::string(argv[i]) + "' (try --help)";
            return false;
        }
    }
    // Checked only after every flag is read, so --laps and --stage may come in either order.
    if (lapsGiven && out.stage.empty()) {
        error = "--laps goes with --stage";
        return false;
    }
    // This must run before --autoplay turns on scripted input below; in the other order every
    // --autoplay run would be refused here.
    if (out.autoplay && out.platform.scriptedInput) {
        error = "--autoplay and --input both drive the input: choose one";
        return false;
    }
    // The automated player speaks through scripted input, as an input file would.
    if (out.autoplay) out.platform.scriptedInput = true;
    // --paint always leaves paintEvery at 1 or more, and that is refused unless --headless was
    // also given.
    if (out.platform.paintEvery > 0 && !out.platform.headless) {
        error = "--paint works with --headless only (a window paints every frame anyway)";
        return false;
    }
    if (!out.platform.recordAudioPath.empty() && !out.platform.headless) {
        error = "--record-audio works with --headless only";
        return false;
    }
    return true;
}

}  // namespace mf
