/*
 * Checks a game data tree for what the game would stumble on. It reads each kind of file through
 * the game's own readers and loaders where it can, adds rules of its own, and collects each
 * distinct problem as a path relative to the root plus a message. Run walks the data directories
 * in a fixed order and calls one Check method for each file that Each finds; it then checks the
 * bullets and weapons, the files the scenes load by name, and the line rules of every text file.
 * One RecordingPlatform, LineBuffer and Session serve every read. The effect, bullet and weapon
 * tables are loaded once on first need, and the slot lists are cached after their first read.
 */
#include "data_check.h"

#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "combat/bosses.h"
#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/weapons.h"
#include "game/session.h"
#include "game/stage.h"
#include "media/field.h"
#include "media/graphics.h"
#include "media/tagged_file.h"
#include "platform/audio/mixer.h"
#include "platform/png_codec.h"
#include "platform/recording/recording_platform.h"
#include "scenes/stage_select.h"
#include "scenes/story_show.h"
#include "ui/widgets.h"

namespace mf::datacheck {

namespace fs = std::filesystem;

namespace {

// The highest level a stage script may set. The shipped stages stay in single figures; far past
// this creatures' life and experience no longer fit their numbers.
constexpr int kMaxScriptLevel = 9999;

// The whole file in one read: the checker reads every picture and song of the tree.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    // Opened at its end (ios::ate) so tellg gives the size for a single read. A file that cannot
    // be opened, or is empty, gives an empty vector.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Trimmed to what read actually delivered, in case the file holds fewer bytes than tellg said.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// --- Pictures ----------------------------------------------------------------------------------

struct PngStream {
    // Not owned: it points at the caller's vector for the length of one decode.
    const std::vector<std::uint8_t>* bytes = nullptr;
    // Read position in `bytes`. It never passes the size, since PngFromMemory checks before moving
    // it.
    std::size_t at = 0;
    // Set by PngFailed just before it jumps back, and returned as the problem.
    std::string error;
    // One row's buffer, reused for every row of every pass.
    std::vector<png_byte> row;
};

// libpng's read callback. Comparing n with what is left cannot overflow, and when too few bytes
// remain png_error jumps out before the copy.
void PngFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<PngStream*>(png_get_io_ptr(png));
    if (n > s->bytes->size() - s->at) png_error(png, "the file ends early");
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
}

// libpng's error callback. It keeps the message in the stream and jumps back to the setjmp in
// PngDecodeProblem, which destroys the structures.
[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
    static_cast<PngStream*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Warnings are dropped: only errors make a picture fail.
void PngWarning(png_structp, png_const_charp) {}

// Decodes the whole picture, every row and the chunks after them, the way the game's decoder
// reads it, but one row at a time: the checker goes through every picture of the tree and has no
// use for the pixels. A picture whose header is sound and whose body is cut short or corrupt
// (which the game may only find out when it first draws it) fails here. Empty when it decodes,
// else what libpng says is wrong.
std::string PngDecodeProblem(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    // The 8-byte PNG signature is checked first, so libpng never starts on other data.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return "not a PNG file";
    PngStream stream;
    stream.bytes = &bytes;
    // The stream serves as the error pointer here and as the io pointer below, so both callbacks
    // find it.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &stream, PngFailed, PngWarning);
    if (png == nullptr) return "libpng cannot start";
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "libpng cannot start";
    }
    // Every png_error from here on lands in this branch, with the message that PngFailed stored.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return stream.error;
    }
    png_set_read_fn(png, &stream, PngFromMemory);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // The side limit is checked from the header alone, before any row buffer is sized from it.
    if (w > static_cast<png_uint_32>(kMaxImageSide) || h > static_cast<png_uint_32>(kMaxImageSide))
        png_error(png, "larger than 8192 pixels on a side");
    // png_set_interlace_handling gives the number of passes: 7 for an Adam7 picture and 1
    // otherwise. Each pass reads all h rows into the same buffer.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    stream.row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, stream.row.data(), nullptr);
    }
    // Reading the end checks the chunks after the image data too, so a file cut after its last row
    // still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // width and height are written only when the whole decode succeeds.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return {};
}

// --- Sounds ------------------------------------------------------------------------------------

// A WAV whose data chunk says more than the file holds was cut short (the game plays what is
// there). Empty when it is whole.
std::string WavCutProblem(const std::vector<std::uint8_t>& b) {
    // Little-endian 32-bit value at a byte offset; the loop keeps at + 8 within the data, so all
    // four bytes exist.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
               static_cast<std::uint32_t>(b[at + 2]) << 16 |
               static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    // Chunks start after the 12-byte RIFF header (RIFF, total size, WAVE), which is not checked
    // here. Each chunk is an 8-byte id and size followed by its body.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = le32(at + 4);
        // The bytes after this chunk's header; a size above this means the chunk runs past the end
        // of the file.
        const std::size_t left = b.size() - at - 8;
        if (size > left) {
            return "is cut short: its '" + std::string(b.begin() + at, b.begin() + at + 4) +
                   "' chunk says " + std::to_string(size) + " bytes, " + std::to_string(left) +
                   " are there";
        }
        // Bodies are padded to an even length: a 7-byte chunk at 12 moves the next one to 12 + 8 +
        // 7 + 1 = 28. Fewer than 8 trailing bytes end the walk without a report.
        at += 8 + size + (size & 1u);
    }
    return {};
}

// The pages of an Ogg file: each one whole, nothing between them, and the last one marking the
// end of the stream. Empty when they are sound.
std::string OggPageProblem(const std::vector<std::uint8_t>& b) {
    // Every Ogg page begins with this capture pattern.
    static const char kCapture[] = "OggS";
    std::size_t at = 0;
    bool ended = false;
    while (at < b.size()) {
        const std::size_t left = b.size() - at;
        // With fewer than 4 bytes left only those are compared, so a tail such as "Og" passes here
        // and is reported below as a page cut short.
        if (std::memcmp(b.data() + at, kCapture, std::min<std::size_t>(left, 4)) != 0)
            return "has " + std::to_string(left) + " bytes that are no Ogg page at byte " +
                   std::to_string(at);
        // 27 header bytes, then a table of segment lengths, then the segments.
        const std::size_t header = 27 + (left >= 27 ? b[at + 26] : 0);
        std::size_t length = header;
        // Segment lengths are summed only when the whole table is present; otherwise the page is
        // cut within its header and the count gets " or more". A page with 2 segments of 255 and
        // 10 bytes is 27 + 2 + 265 = 294 bytes.
        if (left >= header) {
            for (std::size_t i = at + 27; i < at + header; ++i) length += b[i];
        }
        if (left < length)
            return "is cut short: its last page (at byte " + std::to_string(at) + ") lacks " +
                   std::to_string(length - left) + (left < header ? " or more" : "") + " bytes";
        // Bit 0x04 of the header type byte marks the end of the stream, and only the last page's
        // flag survives the loop. b[at + 5] is in range because at least 27 bytes are there.
        ended = (b[at + 5] & 0x04) != 0;
        at += length;
    }
    // An empty file lands here too, since no page is read at all.
    if (!ended) return "is cut short: no page marks the end of the stream";
    return {};
}

// Decodes the whole song as the game's player would and says what went wrong: nothing after
// the headers, or packets that do not decode (the player skips those, or stops there).
std::string OggDecodeProblem(const fs::path& ogg) {
    OggVorbis_File file;
    // The song is opened again by its path, apart from the bytes DecodeSound was given.
    if (ov_fopen(ogg.c_str(), &file) != 0) return {};  // refused at once: reported already
    long long frames = 0;
    int holes = 0;
    std::string broken;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Up to 4096 frames per call. The result is the frame count, 0 at the end of the stream,
        // OV_HOLE for a gap, or another negative value for an error that stops decoding.
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == OV_HOLE) {
            ++holes;
            continue;
        }
        if (got < 0) {
            broken = "stops decoding after " + std::to_string(frames) + " frames (error " +
                     std::to_string(got) + ")";
            break;
        }
        if (got == 0) break;
        frames += got;
    }
    ov_clear(&file);
    // A stop outranks a song with no sound, and both outrank gaps, so each song gets at most one
    // of these messages.
    if (!broken.empty()) return broken;
    if (frames == 0) return "holds no sound: nothing decodes after its headers";
    if (holes > 0) return "has " + std::to_string(holes) + " gaps where pages are missing";
    return {};
}

class Checker {
  public:
    // The Session is built on platform_, which is declared before session_ and so is constructed
    // first; line_ is default-constructed in between.
    explicit Checker(const fs::path& root)
        : root_(root), platform_(Options(root)), session_(std::make_unique<Session>(platform_)) {}

    // The directories run in this order and each one's files in name order, so the report's order
    // is the same on every run. Units and bosses load the armoury on their first file, and
    // CheckArmoury then checks the bullet and weapon files themselves.
    Report Run() {
        Each("data/graphic/plain", ".png", [&](const fs::path& p) { CheckPlain(p); });
        Each("data/graphic/div", ".txt", [&](const fs::path& p) { CheckGrid(p); });
        Each("data/graphic/animation", ".txt", [&](const fs::path& p) { CheckAnimation(p); });
        Each("data/indicator/stretchMeter", ".txt", [&](const fs::path& p) { CheckMeter(p); });
        Each("data/audio/se", ".wav", [&](const fs::path& p) { CheckSoundEffect(p); });
        Each("data/audio/bgm", ".ogg", [&](const fs::path& p) { CheckMusic(p); });
        Each("data/gameDetail/field", ".txt", [&](const fs::path& p) { CheckField(p); });
        Each("data/gameDetail/effectDust", ".txt", [&](const fs::path& p) { CheckDust(p); });
        Each("data/gameDetail/effectGraphic", ".txt",
             [&](const fs::path& p) { CheckGraphicEffect(p); });
        Each("data/storyShow", ".txt", [&](const fs::path& p) { CheckStory(p); });
        Each("data/clickableUI", ".txt", [&](const fs::path& p) { CheckWidget(p); });
        Each("data/gameDetail/tutorial", ".txt", [&](const fs::path& p) { CheckPageList(p); });
        Each("data/gameDetail/stage", ".txt", [&](const fs::path& p) { CheckStage(p); });
        Each("data/gameDetail/unit", ".txt", [&](const fs::path& p) { CheckUnit(p); });
        Each("data/gameDetail/bossUnit", ".txt", [&](const fs::path& p) { CheckBoss(p); });
        CheckArmoury();
        CheckRequired();
        CheckAllTextFiles();
        return report_;
    }

  private:
    // The platform reads everything from under the checked root.
    static PlatformOptions Options(const fs::path& root) {
        PlatformOptions o;
        o.root = root;
        return o;
    }

    void Problem(const fs::path& path, const std::string& what) {
        // The path is made relative to the root with '/' separators before the message is added. A
        // string already in the report, word for word, is not added again, so a file loaded
        // several times is reported once.
        const std::string p = fs::relative(path, root_).generic_string() + ": " + what;
        if (std::find(report_.problems.begin(), report_.problems.end(), p) ==
            report_.problems.end())
            report_.problems.push_back(p);
    }

    // Every file with the extension in the directory, in name order.
    template <typename F>
    void Each(const std::string& dir, const std::string& extension, F check) {
        // With the error_code form, a missing directory yields no entries and no exception.
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(root_ / dir, ec)) {
            if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
        }
        // Sorted so the files are checked in name order, whatever order the directory yields them
        // in.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            // Every file found counts as checked, including those whose check stops early.
            ++report_.filesChecked;
            if (f.stem().string().size() > 95) Problem(f, "the name is longer than 95 characters");
            check(f);
        }
    }

    // A name line longer than the 95 characters the game keeps of it (it refers to something
    // else then, or to nothing).
    void NameLength(const fs::path& txt, const LineBuffer& line, const std::string& where = "") {
        // Measured on the raw line, since the name read from it is cut to 95 characters. The
        // message quotes the first 24 characters, which a line over 95 always has.
        const std::size_t length = std::strlen(line.text);
        if (length <= 95) return;
        Problem(txt, "the name '" + std::string(line.text, 24) + "...'" +
                         (where.empty() ? "" : " " + where) + " is longer than 95 characters (" +
                         std::to_string(length) + "; the game keeps the first 95)");
    }
    // Reads a name line as the game does, reporting it when it is too long.
    void ReadName(DataFile& file, const fs::path& txt, char (&out)[96]) {
        // The 96-byte buffer holds the 95 characters kept plus the terminator.
        file.ReadName(out);
        NameLength(txt, file.line());
    }
    // Every line of a list file is a name.
    void ListNameLengths(const fs::path& txt) {
        // Every line up to the end, where ReadLine gives a negative value, is measured as a name.
        DataFile file(platform_, line_, GamePathOf(txt));
        while (file.ReadLine() >= 0) NameLength(txt, file.line());
    }

    static std::string GamePath(const fs::path& relative) {
        // The game names files with backslashes: data/graphic/div/x.txt becomes
        // data\graphic\div\x.txt.
        std::string s = relative.generic_string();
        std::replace(s.begin(), s.end(), '/', '\\');
        return s;
    }

    std::string GamePathOf(const fs::path& absolute) {
        // From an absolute path under the root to the game's form.
        return GamePath(fs::relative(absolute, root_));
    }

    // Decodes the picture through; false, and the problem reported, when it does not.
    bool DecodePicture(const fs::path& png, int& width, int& height) {
        // A file that cannot be read gives an empty vector, which fails as "not a PNG file".
        const std::string problem = PngDecodeProblem(ReadBytes(png), width, height);
        if (!problem.empty()) Problem(png, "the picture does not decode (" + problem + ")");
        return problem.empty();
    }

    void CheckPlain(const fs::path& png) {
        int width = 0;
        int height = 0;
        // Only whether it decodes matters here; the size is not used.
        DecodePicture(png, width, height);
    }

    // Checks that a grid of the description's cells fits its picture.
    void CheckCells(const fs::path& txt, const GridLayout& l, int maxCount) {
        const int count = l.count, columns = l.columns, rows = l.rows, width = l.width,
                  height = l.height;
        fs::path png = txt;
        png.replace_extension(".png");
        // A count outside 1..maxCount is reported but the checks go on. A size below 1 ends them,
        // because the arithmetic below divides by columns.
        if (count < 1 || count > maxCount) {
            Problem(txt, "cell count " + std::to_string(count) + " is outside 1.." +
                             std::to_string(maxCount));
        }
        if (columns < 1 || rows < 1 || width < 1 || height < 1) {
            Problem(txt, "columns, rows and cell sizes must be at least 1");
            return;
        }
        // The product is taken in long long so that large columns and rows cannot overflow.
        if (static_cast<long long>(columns) * rows < count) {
            Problem(txt, "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                             " holds fewer than " + std::to_string(count) + " cells");
        }
        // The picture has the description's name with .png and sits next to it.
        if (!fs::exists(png)) {
            Problem(txt, "its picture " + png.filename().string() + " is missing");
            return;
        }
        struct {
            int width = 0;
            int height = 0;
        } image;
        if (!DecodePicture(png, image.width, image.height)) return;
        // A bad count is clamped into 1..maxCount, so the size check still runs on what could be
        // used.
        const int used = std::max(1, std::min(count, maxCount));
        // Cells fill rows of `columns` from the left. 10 cells of 8 x 8 in 4 columns take min(10,
        // 4) * 8 = 32 pixels across and (10 - 1) / 4 + 1 = 3 rows, 24 pixels, down. The file's row
        // count plays no part in this.
        const long long needW = static_cast<long long>(std::min(used, columns)) * width;
        const long long needH = static_cast<long long>((used - 1) / columns + 1) * height;
        if (needW > image.width || needH > image.height) {
            Problem(txt, "cells need " + std::to_string(needW) + " x " + std::to_string(needH) +
                             " pixels but the picture is " + std::to_string(image.width) + " x " +
                             std::to_string(image.height));
        }
    }

    void CheckGrid(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTag("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        CheckCells(txt, ReadGridLayout(file), kGridCells);
    }

    void CheckAnimation(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTag("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        const GridLayout layout = ReadGridLayout(file);
        // After the grid come the ticks per frame and the loop mode.
        const int ticks = file.ReadInt();
        const int loop = file.ReadInt();
        if (ticks < 1) Problem(txt, "ticks per frame must be at least 1");
        if (loop != 1 && loop != 4)
            Problem(txt, "loop mode " + std::to_string(loop) + " is neither 1 nor 4");
        // The direction block is optional and is searched from the start. Its frames must split
        // evenly: 12 frames among 8 directions is reported.
        if (file.FindTagFromStart("#DIR_DATA")) {
            const int directions = file.ReadInt();
            if (directions != 0 && directions != 4 && directions != 8) {
                Problem(txt, "direction count " + std::to_string(directions) + " is not 0, 4 or 8");
            } else if (directions > 0 && layout.count % directions != 0) {
                Problem(txt, "frames do not divide evenly among the directions");
            }
        }
        CheckCells(txt, layout, kAnimationFrames);
    }

    void CheckMeter(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTagFromStart("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        // Two picture names, four margins and a fill direction, in that order. The frame name may
        // be empty, but the bar is required.
        char frame[96];
        char bar[96];
        ReadName(file, txt, frame);
        ReadName(file, txt, bar);
        for (int margin = 0; margin < 4; ++margin) {
            if (file.ReadInt() < 0) Problem(txt, "a margin is negative");
        }
        const int direction = file.ReadInt();
        if (direction < 0 || direction > 3) Problem(txt, "fill direction must be 0 to 3");
        // Both names are looked up as plain pictures. Empty ones are skipped here, and an empty
        // bar is reported below.
        for (const char* name : {frame, bar}) {
            if (name[0] != '\0' &&
                !fs::exists(root_ / "data/graphic/plain" / (std::string(name) + ".png")))
                Problem(txt, std::string("the plain image '") + name + "' is missing");
        }
        if (bar[0] == '\0') Problem(txt, "the meter has no bar image");
    }

    void CheckSoundEffect(const fs::path& wav) {
        const std::vector<std::uint8_t> bytes = ReadBytes(wav);
        // DecodeSound takes the bytes as the game does. A WAV it refuses gets one message and no
        // further checks.
        if (!DecodeSound(bytes)) {
            Problem(wav, "not a playable WAV (PCM 8/16 bit, mono or stereo)");
            return;
        }
        const std::string cut = WavCutProblem(bytes);
        if (!cut.empty()) Problem(wav, cut);
    }

    void CheckMusic(const fs::path& ogg) {
        const std::vector<std::uint8_t> bytes = ReadBytes(ogg);
        // Page problems are reported but do not stop the check. The song must still decode as a
        // streamed sound before its full decode and its loop start are checked.
        const std::string pages = OggPageProblem(bytes);
        if (!pages.empty()) Problem(ogg, pages);
        const std::unique_ptr<SoundData> sound = DecodeSound(bytes);
        if (!sound || !sound->streamed) {
            Problem(ogg, "not a playable Ogg Vorbis file");
            return;
        }
        const std::string decoding = OggDecodeProblem(ogg);
        if (!decoding.empty()) Problem(ogg, decoding);
        fs::path txt = ogg;
        txt.replace_extension(".txt");
        DataFile file(platform_, line_, GamePathOf(txt));
        // The description next to the song, with the same name and .txt, holds the loop start in
        // its #DATA block. Without it, only that is reported.
        if (!file.ok() || !file.FindTagFromStart("#DATA")) {
            Problem(ogg, "has no description with a loop start (" + txt.filename().string() + ")");
            return;
        }
        const int loopStart = file.ReadInt();
        const OggDecoder& d = *sound->decoders[0];
        // The song's length in ms, taken from the first decoder: 441000 frames at 44100 Hz give
        // 10000 ms, so a loop start of 10000 or more is reported. A rate of 0 gives a length of 0.
        // A negative loop start is not checked.
        const long long lengthMs = d.rate() > 0 ? d.totalSourceFrames() * 1000 / d.rate() : 0;
        if (loopStart >= 0 && loopStart >= lengthMs) {
            Problem(txt, "loop start " + std::to_string(loopStart) + " ms is past the end (" +
                             std::to_string(lengthMs) + " ms)");
        }
    }

    bool Exists(const std::string& dir, const std::string& name, const std::string& extension) {
        std::error_code ec;
        // An empty name never exists. With the error_code form, an unreadable path counts as
        // absent instead of throwing.
        return !name.empty() && fs::is_regular_file(root_ / dir / (name + extension), ec);
    }
    void NeedAnimation(const fs::path& from, const std::string& name) {
        if (!Exists("data/graphic/animation", name, ".txt"))
            Problem(from, "the animation '" + name + "' is missing");
    }
    void NeedSound(const fs::path& from, const std::string& name) {
        if (!Exists("data/audio/se", name, ".wav"))
            Problem(from, "the sound '" + name + "' is missing");
    }

    void CheckField(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        int layers = 0;
        // Each FindTag call goes on from where the last block was read, so the loop visits every
        // #LAYER_DATA block in turn.
        while (file.FindTag("#LAYER_DATA")) {
            ++layers;
            // The first value of a layer block is read past without a check.
            file.ReadInt();
            const int slot = file.ReadInt();
            char image[96];
            ReadName(file, txt, image);
            const int blend = file.ReadInt();
            if (slot < 0 || slot > 4)
                Problem(txt, "layer slot " + std::to_string(slot) + " is outside 0..4");
            if (blend != 1 && blend != 2)
                Problem(txt, "layer blend " + std::to_string(blend) + " is neither 1 nor 2");
            if (!Exists("data/graphic/plain", image, ".png"))
                Problem(txt, std::string("the layer picture '") + image + "' is missing");
        }
        if (layers == 0) Problem(txt, "no #LAYER_DATA block");
        if (file.FindTagFromStart("#EFFECTDUST_DATA")) {
            char dust[96];
            ReadName(file, txt, dust);
            if (!Exists("data/gameDetail/effectDust", dust, ".txt"))
                Problem(txt, std::string("the dust settings '") + dust + "' are missing");
        }
        // The wall grid has the field's name with .matData and is counted as a file of its own.
        fs::path grid = txt;
        grid.replace_extension(".matData");
        if (!fs::exists(grid)) {
            Problem(txt, "its wall grid " + grid.filename().string() + " is missing");
            return;
        }
        ++report_.filesChecked;
        DataFile gridFile(platform_, line_, GamePathOf(grid));
        int rows = 0;
        while (gridFile.ReadLine() >= 0) {
            ++rows;
            const std::string row = gridFile.line().text;
            // Values are separated by commas, so a row "0,1,2" has 2 commas and 3 values. There
            // must be exactly 96 rows.
            if (std::count(row.begin(), row.end(), ',') + 1 > 128)
                Problem(grid, "row " + std::to_string(rows) + " has more than 128 values");
        }
        if (rows != 96) Problem(grid, "has " + std::to_string(rows) + " rows instead of 96");
    }

    void CheckDust(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTagFromStart("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        char strip[96];
        ReadName(file, txt, strip);
        // The dust strip names a grid description under data/graphic/div.
        if (!Exists("data/graphic/div", strip, ".txt"))
            Problem(txt, std::string("the dust strip '") + strip + "' is missing");
    }

    void CheckGraphicEffect(const fs::path& txt) {
        // This directory's slot list is a list of effect names, not an effect. Every line is
        // measured, and each of the up to kEffectSlots names the list reader returns must be an
        // effect file here.
        if (txt.stem() == "_slotList") {
            NameField names[kEffectSlots];
            ListNameLengths(txt);
            const int n = ReadListFile(platform_, line_, GamePathOf(txt), names, kEffectSlots);
            for (int i = 0; i < n; ++i) {
                if (!Exists("data/gameDetail/effectGraphic", names[i].text, ".txt"))
                    Problem(txt, std::string("the effect '") + names[i].text + "' is missing");
            }
            return;
        }
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTagFromStart("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        char animation[96];
        ReadName(file, txt, animation);
        NeedAnimation(txt, animation);
        if (file.FindTagFromStart("#EXTRA_DATA_SOUND")) {
            char sound[96];
            ReadName(file, txt, sound);
            NeedSound(txt, sound);
        }
    }

    // A story file through the game's reader, which says what it passes over (music slots and
    // blocks beyond its tables, unknown commands, over-long names); then what the commands it
    // read refer to.
    void CheckStory(const fs::path& txt) {
        auto story = std::make_unique<StoryFile>();
        bool read = false;
        // Loading attaches a diagnostics sink for the read, so what the reader passes over is
        // reported under the story's file. When the read fails, the reader has already said why
        // and nothing else is checked.
        Loading([&](Session& s) { read = ReadStoryFile(s, txt.stem().string().c_str(), *story); });
        if (!read) return;
        // Only the music slots that are set are looked for.
        for (const NameField& music : story->music) {
            if (music.isSet && !Exists("data/audio/bgm", music.text, ".ogg"))
                Problem(txt, std::string("the music '") + music.text + "' is missing");
        }
        if (story->fieldName[0] != '\0' &&
            !Exists("data/gameDetail/field", story->fieldName, ".txt"))
            Problem(txt, std::string("the field '") + story->fieldName + "' is missing");
        int block = 0;
        bool ends = false;
        std::set<std::string> pictures;
        for (const StoryCommand& c : story->commands) {
            // block numbers the commands from 1 in file order.
            ++block;
            const std::string first = c.arguments[0].text;
            // Command 1's first argument names an animation; the distinct ones are counted against
            // kStoryAnimations. Commands 460 and 461 name a sound, 410 and 411 a layer group, and
            // command 500 must appear somewhere.
            if (c.number == 1) {
                pictures.insert(first);
                NeedAnimation(txt, first);
            }
            if (c.number == 460 || c.number == 461) NeedSound(txt, first);
            if ((c.number == 410 || c.number == 411) && first != "bottom" && first != "top")
                Problem(txt, "block " + std::to_string(block) + " names the layer group '" + first +
                                 "'");
            ends = ends || c.number == 500;
        }
        if (pictures.size() > kStoryAnimations)
            Problem(txt,
                    "uses more than " + std::to_string(kStoryAnimations) + " different pictures");
        if (!ends) Problem(txt, "never names the next scene (no command 500)");
    }

    // A widget file through the game's reader, which reports a missing #DATA block and a kind
    // it binds no routines to; then the box and the looks it read.
    void CheckWidget(const fs::path& txt) {
        auto widget = std::make_unique<ClickableWidget>();
        // The reader fills one name per look; an unused look stays empty.
        WidgetLookNames looks = {};
        bool read = false;
        Loading([&](Session& s) {
            read = ReadWidgetFile(s, txt.stem().string().c_str(), *widget, looks);
        });
        if (!read) return;
        const int kind = widget->kind;
        if (widget->box.width < 1 || widget->box.height < 1)
            Problem(txt, "the hit box has no size");
        // Every look that is named must be an animation.
        for (const char* look : looks) {
            if (look[0] != '\0') NeedAnimation(txt, look);
        }
        // Only the inert kind may do without a main look, and a slider needs its band look as
        // well.
        if (looks[kLookMain][0] == '\0' && kind != kWidgetInert) Problem(txt, "has no main look");
        if (kind == kWidgetSlider && looks[kLookBand][0] == '\0')
            Problem(txt, "a slider without a band look");
    }

    void CheckPageList(const fs::path& txt) {
        // Only pageList is read as a list in this directory; the other tutorial files are only
        // counted and name-checked by Each.
        if (txt.stem() != "pageList") return;
        // At most 20 page names are read.
        NameField pages[20];
        ListNameLengths(txt);
        const int n = ReadListFile(platform_, line_, GamePathOf(txt), pages, 20);
        if (n == 0) Problem(txt, "lists no pages");
        for (int i = 0; i < n; ++i) {
            if (!Exists("data/graphic/plain", pages[i].text, ".png"))
                Problem(txt, std::string("the page '") + pages[i].text + "' is missing");
        }
    }

    // --- Stages and units -----------------------------------------------------------------

    bool FolderExists(const std::string& dir) {
        // A missing or unreadable path gives false instead of an exception.
        std::error_code ec;
        return fs::is_directory(root_ / dir, ec);
    }

    // A stage file through the game's reader, which says what it passes over (lists without
    // their end, blocks cut short, tracks and blocks beyond its tables, unknown commands); then
    // what the names and numbers it read refer to.
    void CheckStage(const fs::path& txt) {
        auto stage = std::make_unique<StageRecord>();
        bool read = false;
        Loading([&](Session& s) { read = ReadStageFile(s, txt.stem().string(), *stage); });
        if (!read) return;
        std::set<std::string> units;
        for (const NameField& unit : stage->unitNames) {
            // Unit names are taken up to the first unset entry, and the set holds the units that
            // generators may spawn.
            if (!unit.isSet) break;
            units.insert(unit.text);
            if (!Exists("data/gameDetail/unit", unit.text, ".txt"))
                Problem(txt, std::string("the unit '") + unit.text + "' is missing");
        }
        std::set<std::string> bosses;
        // Boss names are taken the same way, up to the first unset entry; command 70 and clear
        // rule 2 are checked against this set.
        for (const NameField& boss : stage->bossNames) {
            if (!boss.isSet) break;
            bosses.insert(boss.text);
            if (!Exists("data/gameDetail/bossUnit", boss.text, ".txt"))
                Problem(txt, std::string("the boss '") + boss.text + "' is missing");
        }
        // A field needs both its description and its wall grid. The grid is reported only when the
        // description exists.
        if (stage->field.text[0] != '\0') {
            const std::string field = stage->field.text;
            if (!Exists("data/gameDetail/field", field, ".txt"))
                Problem(txt, "the field '" + field + "' is missing");
            else if (!Exists("data/gameDetail/field", field, ".matData"))
                Problem(txt, "the field '" + field + "' has no wall grid " + field + ".matData");
        }
        // Music slots may have gaps, so unset ones are skipped instead of ending the loop. Each
        // track needs its .ogg and then its description.
        for (const NameField& music : stage->music) {
            if (!music.isSet) continue;
            if (!Exists("data/audio/bgm", music.text, ".ogg"))
                Problem(txt, std::string("the music '") + music.text + "' is missing");
            else if (!Exists("data/audio/bgm", music.text, ".txt"))
                Problem(txt, std::string("the music '") + music.text + "' has no description " +
                                 music.text + ".txt");
        }
        if (stage->winStory.isSet && !Exists("data/storyShow", stage->winStory.text, ".txt"))
            Problem(txt, std::string("the win story '") + stage->winStory.text + "' is missing");

        // Gathered from the used generators, up to the first unused one: their labels, the units
        // they spawn, and label-unit pairs. The script commands below are matched against these.
        std::set<std::string> labels;
        std::set<std::string> spawned;
        std::set<std::pair<std::string, std::string>> generators;
        for (const UnitGenerator& g : stage->generators) {
            if (!g.used) break;
            const std::string which = std::string("generator '") + g.label.text + "'";
            labels.insert(g.label.text);
            spawned.insert(g.unitName.text);
            generators.insert({g.label.text, g.unitName.text});
            if (units.count(g.unitName.text) == 0)
                Problem(txt, which + " spawns '" + g.unitName.text +
                                 "', which is not in the unit list (it spawns nothing)");
            // The interval is compared after conversion to int, so only its whole part counts.
            if (static_cast<int>(g.spawnInterval) < 1)
                Problem(txt, which + " has the spawn interval " +
                                 std::to_string(static_cast<int>(g.spawnInterval)) +
                                 " (at least 1)");
            // The count is tested against 1 first, so only a positive count is converted to size_t
            // for the upper bound.
            if (g.spawnCount < 1 || static_cast<std::size_t>(g.spawnCount) > kMaxLiveUnits)
                Problem(txt, which + " has the spawn count " + std::to_string(g.spawnCount) +
                                 " (1 to " + std::to_string(kMaxLiveUnits) +
                                 ", the units that can be alive at once)");
        }

        int block = 0;
        for (const ScriptCommand& c : stage->script) {
            if (!c.used) break;
            const std::string which = "script block " + std::to_string(++block) + " (command " +
                                      std::to_string(c.number) + ")";
            const std::string a0 = c.arguments[0].text;
            const std::string a1 = c.arguments[1].text;
            // Arguments are text; ParseIntText gives the numbers the cases below need.
            const int n0 = ParseIntText(c.arguments[0].text);
            const int n1 = ParseIntText(c.arguments[1].text);
            // Commands 10 to 13 set a level, in argument 2 for 10, 0 for 11, and 1 for 12 and 13.
            // Command 10 is also checked as a generator command below.
            if (c.number >= 10 && c.number <= 13) {
                const int at = c.number == 10 ? 2 : (c.number == 11 ? 0 : 1);
                const int level = ParseIntText(c.arguments[at].text);
                if (level < 1 || level > kMaxScriptLevel)
                    Problem(txt, which + " sets the level " + std::to_string(level) + " (1 to " +
                                     std::to_string(kMaxScriptLevel) +
                                     "; a creature's life and worth grow with every level)");
            }
            switch (c.number) {
                case 1:
                case 2:
                case 9:
                case 10:
                case 20:
                case 56:
                    // These name a generator by its label in argument 0 and its unit in argument
                    // 1, and the pair must match one generator.
                    if (generators.count({a0, a1}) == 0)
                        Problem(txt, which + " names the generator '" + a0 + "' of '" + a1 +
                                         "', which does not exist");
                    break;
                case 5:
                case 6:
                case 12:
                case 22:
                    if (labels.count(a0) == 0)
                        Problem(txt,
                                which + " names the label '" + a0 + "', which no generator has");
                    break;
                case 7:
                case 8:
                case 13:
                case 23:
                    if (spawned.count(a0) == 0)
                        Problem(txt,
                                which + " names the unit '" + a0 + "', which no generator spawns");
                    break;
                case 50:
                case 55: {
                    // Command 50 gives its period in argument 0, command 55 in argument 1.
                    const int period = c.number == 50 ? n0 : n1;
                    if (period < 1)
                        Problem(txt, which + " repeats every " + std::to_string(period) +
                                         " frames (at least 1)");
                    break;
                }
                case 70:
                    if (bosses.count(a0) == 0)
                        Problem(txt, which + " brings in the boss '" + a0 +
                                         "', which the boss list does not name");
                    break;
                case 100:
                case 110:
                    if (a0 != "vorsk" && a0 != "tavik")
                        Problem(txt, which + " names the character '" + a0 + "' (vorsk or tavik)");
                    if (c.number == 110) NeedWeapon(txt, a1, which + " names");
                    break;
                case 300:
                    // The range test comes first, so music is indexed only with 0 <= n0 <
                    // kStageMusicTracks.
                    if (n0 < 0 || n0 >= kStageMusicTracks || !stage->music[n0].isSet)
                        Problem(txt, which + " plays track " + std::to_string(n0) +
                                         ", which the stage does not load");
                    break;
                case 410:
                case 411:
                    if (a0 != "bottom" && a0 != "top")
                        Problem(txt, which + " names the layer group '" + a0 + "' (bottom or top)");
                    // The layer is argument 1 and must lie within 0 to kFieldLayers - 1.
                    if (n1 < 0 || n1 >= kFieldLayers)
                        Problem(txt, which + " names the layer " + std::to_string(n1) +
                                         ", outside 0..4");
                    break;
                case 460:
                    if (!Exists("data/audio/se", a0, ".wav"))
                        Problem(txt, which + " plays the sound '" + a0 + "', which is missing");
                    break;
                case 500:
                    if (n0 < 0 || n0 > 2)
                        Problem(txt, which + " sets the clear rule " + std::to_string(n0) +
                                         " (0, 1 or 2)");
                    // Rule 2 is also checked against the boss list gathered above.
                    if (n0 == 2 && bosses.empty())
                        Problem(txt, which +
                                         " clears the stage when every boss is defeated, but "
                                         "the stage lists no boss: it is cleared at once");
                    break;
                default:  // the reader reports a number it binds no routine to
                    break;
            }
        }
    }

    // Runs one of the game's loaders with its diagnostics on, reporting what it stepped over
    // under the file it names.
    // With `only`, what it says about other files it reads on the way (checked on their own) is
    // left out.
    template <typename F>
    void Loading(F load, const std::string& only = "") {
        Session& s = *session_;
        Diagnostics sink;
        // The sink is attached to the session's line buffer only for the call and is detached
        // before reporting, so later reads add nothing to it.
        s.line.diagnostics = &sink;
        load(s);
        s.line.diagnostics = nullptr;
        for (const Diagnostic& d : sink.entries) {
            // `only` is compared with the diagnostic's path in the game's backslash form, as
            // GamePathOf gives it.
            if (!only.empty() && d.path != only) continue;
            std::string path = d.path;
            // Turned to '/' and joined to the root, so that Problem makes it relative again. A
            // diagnostic with a line number above 0 is prefixed with it.
            std::replace(path.begin(), path.end(), '\\', '/');
            Problem(root_ / path,
                    d.line > 0 ? "line " + std::to_string(d.line) + ": " + d.message : d.message);
        }
    }

    // The effect list, the bullets and the weapons the unit and weapon loaders resolve names
    // against, loaded once as a stage would (their own files are checked one by one).
    void LoadArmoury() {
        if (armouryLoaded_) return;
        // Set first, so each checker loads the armoury at most once, however many checks ask for
        // it.
        armouryLoaded_ = true;
        Session& s = *session_;
        LoadEffectTable(s, s.effects);
        // A listed effect whose own file fails is reported at the list; the files that name it
        // are not blamed again, so it gets an empty slot to be found by.
        int next = 0;
        while (next < kEffectSlots && s.effects.table[next].loaded) ++next;
        NameField names[kEffectSlots];
        const int n =
            ReadListFile(platform_, line_, "data\\gameDetail\\effectGraphic\\_slotList.txt", names,
                         kEffectSlots);
        for (int i = 0; i < n && next < kEffectSlots; ++i) {
            // Names the table already holds are skipped. The rest get a slot marked loaded under
            // their name, so lookups by name find them.
            if (FindEffectGraphic(s.effects, names[i].text) != nullptr) continue;
            EffectGraphic& slot = s.effects.table[next++];
            slot.loaded = true;
            slot.hasName = true;
            CopyName(slot.name, names[i].text);
        }
        // Bullets are loaded before weapons, because the weapon loader takes the bullet table.
        LoadBulletDefs(s, s.effects, *bullets_);
        LoadWeaponDefs(s, s.effects, *bullets_, *weapons_);
    }

    // A unit file through the game's loader; then the values the game takes as they are.
    void CheckUnit(const fs::path& txt) {
        // The unit loader resolves names against the armoury's effects and weapons, so the armoury
        // is loaded first.
        LoadArmoury();
        auto def = std::make_unique<UnitDef>();
        const std::string name = txt.stem().string();
        Loading([&](Session& s) { LoadUnitDef(s, s.effects, *weapons_, *def, name.c_str()); });
        // The value checks run only when the loader took the file; either way the definition goes
        // back through ClearUnitDef.
        if (def->loaded) {
            // Written as !(x > 0) so that a NaN radius is reported too; the drop chance test below
            // works the same way.
            if (!(def->radius > 0.0f)) Problem(txt, "the radius must be above 0");
            if (def->baseLife <= 0) Problem(txt, "the life must be above 0");
            if (def->baseExperience <= 0)
                Problem(txt,
                        "the experience value must be above 0 (levels would never come right)");
            if (def->experienceGrowth < 0) Problem(txt, "the experience growth is negative");
            if (def->dropCount < 0) Problem(txt, "the drop count is negative");
            if (def->dropsWeapon &&
                !(def->weaponDropChance >= 0.0f && def->weaponDropChance <= 1.0f))
                Problem(txt, "the weapon drop chance is outside 0..1");
        }
        ClearUnitDef(*session_, *def);
    }

    // --- Weapons and bullets ---------------------------------------------------------------

    // The names of a slot list, in order, and whether it exists at all.
    struct SlotList {
        // False when the directory has no _slotList.txt; the names are empty then.
        bool exists = false;
        std::vector<std::string> names;
        std::set<std::string> Set() const { return {names.begin(), names.end()}; }
    };

    SlotList ReadSlotList(const std::string& dir, int capacity) {
        SlotList list;
        const fs::path path = root_ / dir / "_slotList.txt";
        std::error_code ec;
        // Without a list file, an empty list is returned and nothing is reported here.
        if (!fs::is_regular_file(path, ec)) return list;
        list.exists = true;
        ListNameLengths(path);
        // One entry more than the capacity is read, so a list that goes past it shows as n >
        // capacity. With a capacity of 32, a 33rd name means the list is too long.
        std::vector<NameField> names(static_cast<std::size_t>(capacity) + 1);
        const int n = ReadListFile(platform_, line_, GamePath(fs::path(dir) / "_slotList.txt"),
                                   names.data(), capacity + 1);
        // At most capacity + 1 names are kept; the extra one is dropped below once it has been
        // reported.
        for (int i = 0; i < n && i <= capacity; ++i) list.names.push_back(names[i].text);
        if (n > capacity) {
            Problem(path, "lists more than " + std::to_string(capacity) +
                              " names (the rest are never loaded)");
            list.names.resize(static_cast<std::size_t>(capacity));
        }
        // Only the names the game would load are looked up in the directory.
        for (const std::string& name : list.names) {
            if (!Exists(dir, name, ".txt")) Problem(path, "names '" + name + "', which is missing");
        }
        return list;
    }

    const SlotList& WeaponList() {
        // Read on first use and kept, so the weapon list is read, and its problems reported, only
        // once.
        if (!weaponList_) weaponList_ = ReadSlotList("data/gameDetail/weapon", kWeaponSlots);
        return *weaponList_;
    }

    // A boss file through the game's loader, which loads its body and every extra it names;
    // then what its routine needs of them, which the loader takes as it is. What the body's and
    // the extras' own files hold is reported when those files are checked.
    void CheckBoss(const fs::path& txt) {
        LoadArmoury();
        auto boss = std::make_unique<Boss>();
        const std::string name = txt.stem().string();
        // Only diagnostics about the boss's own file are kept; the body and extras it loads are
        // checked as files of their own.
        Loading([&](Session& s) { LoadBoss(s, s.effects, *weapons_, *boss, name.c_str()); },
                GamePathOf(txt));
        if (boss->loaded) {
            // Routine 1 plays poses from extra animation slots 0 and 1. Routine 10 plays one from
            // slot 0 and summons extra unit 0.
            const bool poseOnHurt = boss->routine == BossRoutineFor(1);
            const bool summoner = boss->routine == BossRoutineFor(10);
            for (int i = 0; i < kBossExtras; ++i) {
                if (!boss->extraAnimations[i].loaded &&
                    ((poseOnHurt && i < 2) || (summoner && i == 0)))
                    Problem(txt, "names no pose in animation slot " + std::to_string(i) +
                                     " that loads (its routine plays one there)");
            }
            if (summoner && !boss->extraUnits[0].loaded)
                Problem(txt, "summons minions but names no extra unit 0 that loads");
        }
        // The routine's numbers live in the body's definition.
        const UnitDef& def = boss->unitDef;
        // The body checks run whenever the body loaded, even when the boss as a whole did not.
        if (def.loaded) {
            const std::string body = def.name;
            // The first three ints of AI block 1 are the three phase lengths; the third int of
            // block 2 is the minion period.
            const AiRoutineData& phases = def.aiData[1];
            for (int i = 0; i < 3; ++i) {
                if (phases.ints[i] < 1)
                    Problem(txt, "its body '" + body + "' gives phase " + std::to_string(i) +
                                     " the length " + std::to_string(phases.ints[i]) +
                                     " (AI block 1, at least 1 frame)");
            }
            if (boss->routine == BossRoutineFor(10) && def.aiData[2].ints[2] < 1)
                Problem(txt, "its body '" + body + "' gives the minion period " +
                                 std::to_string(def.aiData[2].ints[2]) +
                                 " (AI block 2, at least 1 frame): it summons nothing");
            if (def.kind != kUnitKindEnemy)
                Problem(txt, "its body '" + body + "' is of kind " + std::to_string(def.kind) +
                                 ", not a creature (1): its weapons would not aim at the heroes");
        }
        // ResetBoss runs whatever the load did.
        ResetBoss(*session_, *boss);
    }

    // A weapon a unit or a script names must be one the game loads.
    void NeedWeapon(const fs::path& from, const std::string& name,
                    const std::string& who = "names") {
        // The list is read, and cached, even when the weapon file turns out to be missing.
        const SlotList& list = WeaponList();
        if (!Exists("data/gameDetail/weapon", name, ".txt")) {
            Problem(from, who + " the weapon '" + name + "', which is missing");
        } else if (list.exists && list.Set().count(name) == 0) {
            Problem(from, who + " the weapon '" + name +
                              "', which is not in the weapon list _slotList.txt");
        }
    }

    // The sound of a weapon or a bullet: the loaders find sounds in the scene's table, which a
    // file alone cannot fill, so the checker looks for the sound's file.
    void CheckSound(const fs::path& txt, DataFile& file) {
        if (file.FindTagFromStart("#EXTRA_DATA_SOUND")) {
            char sound[96];
            ReadName(file, txt, sound);
            NeedSound(txt, sound);
        }
    }

    struct BulletFacts {
        // Taken from the loaded bullet; it stays 0 when the bullet did not load.
        int lifetime = 0;
        std::string extra;  // empty: none
    };

    void CheckArmoury() {
        // Bullet files are checked against the bullet list. A file not in it is reported but is
        // still loaded and checked.
        const SlotList bullets = ReadSlotList("data/gameDetail/bullet", kBulletSlots);
        const std::set<std::string> bulletNames = bullets.Set();
        std::map<std::string, BulletFacts> facts;
        Each("data/gameDetail/bullet", ".txt", [&](const fs::path& p) {
            if (p.stem() == "_slotList") return;
            if (bulletNames.count(p.stem().string()) == 0)
                Problem(p, "is not in the bullet list _slotList.txt (the game never loads it)");
            // facts[...] creates the entry even when the bullet does not load, with lifetime 0 and
            // no extra.
            CheckBullet(p, bulletNames, facts[p.stem().string()]);
        });
        // Loops are searched only once every bullet's facts are in.
        CheckReleaseLoops(facts);

        int marks = -1;  // cells of the item-mark strip, when there is one
        if (Exists("data/graphic/div", "itemMarks", ".txt")) {
            DataFile strip(platform_, line_, "data\\graphic\\div\\itemMarks.txt");
            // The strip's cell count is its grid count, read here without further checks;
            // CheckGrid covers the strip's file.
            if (strip.FindTagFromStart("#DATA")) marks = ReadGridLayout(strip).count;
        }
        const std::set<std::string> weaponNames = WeaponList().Set();
        Each("data/gameDetail/weapon", ".txt", [&](const fs::path& p) {
            if (p.stem() == "_slotList") return;
            if (weaponNames.count(p.stem().string()) == 0)
                Problem(p, "is not in the weapon list _slotList.txt (the game never loads it)");
            CheckWeapon(p, marks);
        });
    }

    void CheckWeapon(const fs::path& txt, int marks) {
        // The weapon loader needs the bullet table, so the armoury comes first.
        LoadArmoury();
        WeaponDef def;
        const std::string name = txt.stem().string();
        Loading([&](Session& s) { LoadWeaponDef(s, s.effects, *bullets_, def, name.c_str()); });
        if (!def.loaded) return;
        if (def.interval < 0) Problem(txt, "the interval is negative (it would never fire)");
        if (!(def.range > 0.0f)) Problem(txt, "the range must be above 0");
        if (!(def.spread >= 0.0f)) Problem(txt, "the spread is negative");
        if (def.levelExperienceBase <= 0 || def.levelExperienceGrowth < 0)
            Problem(txt, "the level experience must be above 0 and its growth at least 0");
        if (def.usesReload && (def.reloadTime < 1 || def.magazine < 1))
            Problem(txt, "the reload time and the magazine must be at least 1");
        // The file is opened again for its blocks: the fan rules apply only when it has the
        // multiway block.
        DataFile file(platform_, line_, GamePathOf(txt));
        if (file.FindTagFromStart("#EXTRA_DATA_MULTIWAYSSHOT")) {
            if (def.ways < 1 || def.ways > 1024) Problem(txt, "a fan must have 1 to 1024 ways");
            if (def.shotRoutine != ShotRoutineFor(10))
                Problem(txt, "has a fan but its shot routine fires one bullet (10 fires fans)");
        }
        CheckSound(txt, file);
        const int mark = def.itemMark;
        // -1 means no mark. Any other mark must be a cell of itemMarks: with 8 cells, 0..7 pass
        // and 8 does not. A mark below -1, or any mark when there is no strip, is reported.
        if (mark < -1 || (mark >= 0 && marks >= 0 && mark >= marks) || (mark >= 0 && marks < 0))
            Problem(txt, "the item mark " + std::to_string(mark) +
                             " is not a cell of the strip itemMarks");
    }

    void CheckBullet(const fs::path& txt, const std::set<std::string>& bullets,
                     BulletFacts& facts) {
        LoadArmoury();
        auto def = std::make_unique<BulletDef>();
        const std::string name = txt.stem().string();
        Loading([&](Session& s) { LoadBulletDef(s, s.effects, *def, name.c_str()); });
        // Facts are recorded only for a bullet that loaded.
        if (def->loaded) {
            facts.lifetime = def->lifetime;
            if (!(def->radius > 0.0f)) Problem(txt, "the radius must be above 0");
            if (def->lifetime < 0) Problem(txt, "the lifetime is negative");
            if (def->extraBulletName.isSet) {
                const std::string extra = def->extraBulletName.text;
                // An extra outside the list releases nothing, so it joins no chain. One in the
                // list joins only when it is released on expiry or on hit.
                if (bullets.count(extra) == 0)
                    Problem(txt, "releases the bullet '" + extra +
                                     "', which is not in the bullet list (it releases nothing)");
                else if (def->extraOnExpire || def->extraOnHit)
                    facts.extra = extra;
                if (def->extraMultiway && (def->extraWays < 1 || def->extraWays > 1024))
                    Problem(txt, "a released fan must have 1 to 1024 ways");
            }
            DataFile file(platform_, line_, GamePathOf(txt));
            CheckSound(txt, file);
        }
        // ResetBulletDef runs whatever the load did.
        ResetBulletDef(*session_, *def);
    }

    // A chain of extra bullets that comes back round with no lifetime anywhere on it would
    // release without end within one frame (the game cuts it off).
    void CheckReleaseLoops(const std::map<std::string, BulletFacts>& facts) {
        // Each bullet starts a walk along its extras. The walk stops at a bullet with no extra, at
        // a name with no facts, back at the start, or after facts.size() + 1 steps, which ends
        // loops that never pass the start (A to B to C to B, started from A).
        for (const auto& [start, first] : facts) {
            std::string at = start;
            bool instant = true;
            for (std::size_t step = 0; step <= facts.size(); ++step) {
                const auto it = facts.find(at);
                if (it == facts.end() || it->second.extra.empty()) break;
                // The start's own lifetime is taken on the first step. A loop A to B to A with
                // both lifetimes 0 is reported under A and under B, each as a start; a lifetime of
                // 30 on B clears both.
                instant = instant && it->second.lifetime <= 0;
                at = it->second.extra;
                if (at == start) {
                    if (instant)
                        Problem(root_ / "data/gameDetail/bullet" / (start + ".txt"),
                                "releases itself again within the frame (a loop of extra bullets "
                                "without lifetime)");
                    break;
                }
            }
        }
    }

    bool EffectListed(const std::string& name) {
        // Read once, on first use, into a set of names, separately from the list LoadArmoury
        // reads.
        if (!effectList_) {
            effectList_.emplace();
            NameField names[kEffectSlots];
            const int n =
                ReadListFile(platform_, line_, "data\\gameDetail\\effectGraphic\\_slotList.txt",
                             names, kEffectSlots);
            for (int i = 0; i < n; ++i) effectList_->insert(names[i].text);
        }
        return effectList_->count(name) != 0;
    }

    // What the game's own scenes load by name, whatever the data says.
    void CheckRequired() {
        // Every problem found here is reported under data itself, since none of these names comes
        // from a file.
        const fs::path game = root_ / "data";
        for (const char* name :
             {"tavikTitleLogo", "titleMenu_background", "copyrightLogo", "stageSelectBG_noonBase",
              "stageSelectBG_noonLight", "stageSelectBG_nightBase", "stageSelectBG_nightLight",
              "stageSelect_board", "head_tavik", "head_vorsk", "playerDarkStageSightLight",
              "playerIndicatorSymbolBack"}) {
            if (!Exists("data/graphic/plain", name, ".png"))
                Problem(game, std::string("the picture '") + name + "' is missing");
        }
        for (const char* name : {"stageImage",
                                 "scoreCaption",
                                 "stageSelect_StageType",
                                 "num64_02",
                                 "num96_01g_vPress",
                                 "stageSelect_stageTitle",
                                 "stageSelect_difficultyCaption",
                                 "divLogo_StageSelect",
                                 "divLogo_Tutorial",
                                 "pageCheckMark",
                                 "escMenu_soundConfigCaption",
                                 "num32_02",
                                 "num24_02",
                                 "num16_02",
                                 "num16_03",
                                 "num64_01col",
                                 "num96_01",
                                 "mainGame_indicatorCaption",
                                 "mainGame_IncreaseRate",
                                 "mainGame_inventoryWeaponItemFrame",
                                 "itemMarks",
                                 "resultLogo",
                                 "num32to24_03"}) {
            if (!Exists("data/graphic/div", name, ".txt"))
                Problem(game, std::string("the strip '") + name + "' is missing");
        }
        for (const char* name : {"cursor_spoon", "cursor_spoon_clicked", "food0", "food1", "food2",
                                 "weaponItemFrame", "newRecordLogo"}) {
            NeedAnimation(game, name);
        }
        for (const char* name : {"lifeMeter_yellow", "lifeMeter_red", "revivalMeter",
                                 "expMeter_tavik", "expMeter_vorsk", "weaponExpMeter_tavik",
                                 "weaponExpMeter_vorsk", "increaseRateMeter"}) {
            if (!Exists("data/indicator/stretchMeter", name, ".txt"))
                Problem(game, std::string("the meter '") + name + "' is missing");
        }
        for (const char* name :
             {"eatFood", "getWeaponItem", "dumpWeaponItem", "weaponItemBreak", "playerLevelUp",
              "weaponLevelUp", "vorskDeath", "vorskComeBack", "breakTavik"}) {
            if (!EffectListed(name))
                Problem(game, std::string("the effect '") + name +
                                  "' is not in the effect list _slotList.txt");
        }
        for (const char* name :
             {"btn_titleMenu_gameStart", "btn_titleMenu_tutorial", "btn_titleMenu_exit",
              "btn_stageSelectNext", "btn_stageSelectPrev", "btn_difficultySelectNext",
              "btn_difficultySelectPrev", "btn_startMainGame", "tgl_switchCombiOrAlone",
              "btn_backToTitle", "btn_escMenu_menu_returnToGame",
              "btn_escMenu_menu_goBackToStageSelect", "btn_escMenu_menu_goBackToTitle",
              "btn_escMenu_menu_GameShutDown", "slider_soundVol"}) {
            if (!Exists("data/clickableUI", name, ".txt"))
                Problem(game, std::string("the widget '") + name + "' is missing");
        }
        for (const char* name : {"glass000", "glass001", "glass003", "glass004", "pansBottom000",
                                 "pansBottom001", "break003", "break008", "shot002", "paku001",
                                 "page000", "page001", "voice_ready", "voice_go", "voice_unh"})
            NeedSound(game, name);
        for (const char* name :
             {"title000", "stageSelect000", "tutorial003", "gameclear000", "gameover000"}) {
            if (!Exists("data/audio/bgm", name, ".ogg"))
                Problem(game, std::string("the music '") + name + "' is missing");
        }
        for (const char* dir : {"data/gameDetail/weapon", "data/gameDetail/bullet"}) {
            if (!Exists(dir, "_slotList", ".txt"))
                Problem(game, std::string("the list ") + dir + "/_slotList.txt is missing");
        }
        for (const char* name : {"vorsk", "tavik", "tavik_dead"}) {
            if (!Exists("data/gameDetail/unit", name, ".txt"))
                Problem(game, std::string("the character unit '") + name + "' is missing");
        }
        for (const char* name :
             {"loveAura0", "loveAura1", "loveAura2", "weaponExpCharge", "vorskFlyingTail"}) {
            if (!Exists("data/gameDetail/effectGraphic", name, ".txt"))
                Problem(game, std::string("the characters' effect '") + name + "' is missing");
        }
        if (!Exists("data/storyShow", "qeuCall", ".txt"))
            Problem(game, "the opening story qeuCall is missing");
        // Every stage and difficulty the stage select offers (the alone modes are never opened).
        for (int stage = 1; stage <= kStageCount; ++stage) {
            for (int difficulty = 1; difficulty <= kDifficultyCount; ++difficulty) {
                // One name per stage and difficulty, both counted from 1, with the third field 0.
                const std::string name = BuildStageName({stage, difficulty, 0});
                if (!Exists("data/gameDetail/stage", name, ".txt"))
                    Problem(game, "the stage '" + name +
                                      "' is missing (the stage select offers it: an empty field "
                                      "that never ends)");
            }
        }
        if (!Exists("data/gameDetail/field", "hill", ".txt"))
            Problem(game, "the tutorial's field 'hill' is missing");
        if (!Exists("data/gameDetail/tutorial", "pageList", ".txt"))
            Problem(game, "the tutorial's pageList is missing");
    }

    // Line rules of every text file: CR LF endings and lines shorter than 512 bytes.
    void CheckAllTextFiles() {
        std::error_code ec;
        std::vector<fs::path> files;
        // Every .txt anywhere under data, including files that no check above reads.
        for (const auto& e : fs::recursive_directory_iterator(root_ / "data", ec)) {
            if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const auto bytes = ReadBytes(f);
            std::size_t lineStart = 0;
            int lineNumber = 1;
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\n') {
                    // The first LF without a CR before it is reported and ends the check of that
                    // file, so a file gets at most one such message.
                    if (i == 0 || bytes[i - 1] != '\r') {
                        Problem(f, "line " + std::to_string(lineNumber) +
                                       " ends with a bare LF (lines must end with CR LF)");
                        break;
                    }
                    // i - 1 - lineStart is the line's length without CR and LF: for "abc\r\n"
                    // starting at 0, i is 4 and the length is 3. Only lines ended by an LF are
                    // measured.
                    if (i - 1 - lineStart > 511) {
                        Problem(f,
                                "line " + std::to_string(lineNumber) + " is longer than 511 bytes");
                    }
                    lineStart = i + 1;
                    ++lineNumber;
                }
            }
        }
    }

    fs::path root_;
    // Serves every read the checker makes, together with line_.
    RecordingPlatform platform_;
    // The one line buffer that every DataFile and list read of the checker uses.
    LineBuffer line_;
    std::unique_ptr<Session> session_;  // what the game's own stage reader works with
    // The effect list's names, filled by EffectListed on first use.
    std::optional<std::set<std::string>> effectList_;
    // Filled by WeaponList on first use.
    std::optional<SlotList> weaponList_;
    bool armouryLoaded_ = false;
    // The tables LoadArmoury fills and the unit, boss, weapon and bullet loaders take.
    std::unique_ptr<BulletTable> bullets_ = std::make_unique<BulletTable>();
    std::unique_ptr<WeaponTable> weapons_ = std::make_unique<WeaponTable>();
    // The collected problems and the count of files checked; Run returns a copy.
    Report report_;
};

}  // namespace

// A fresh Checker per call, so no state carries over between trees.
Report CheckDataTree(const fs::path& root) { return Checker(root).Run(); }

}  // namespace mf::datacheck
