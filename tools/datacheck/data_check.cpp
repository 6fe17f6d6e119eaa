#include "data_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "media/graphics.h"
#include "media/tagged_file.h"
#include "platform/audio/mixer.h"
#include "platform/png_codec.h"
#include "platform/recording/recording_platform.h"

namespace mf::datacheck {

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

class Checker {
public:
    explicit Checker(const fs::path& root) : root_(root), platform_(Options(root)) {}

    Report Run() {
        Each("data/graphic/plain", ".png", [&](const fs::path& p) { CheckPlain(p); });
        Each("data/graphic/div", ".txt", [&](const fs::path& p) { CheckGrid(p); });
        Each("data/graphic/animation", ".txt", [&](const fs::path& p) { CheckAnimation(p); });
        Each("data/indicator/stretchMeter", ".txt", [&](const fs::path& p) { CheckMeter(p); });
        Each("data/audio/se", ".wav", [&](const fs::path& p) { CheckEffect(p); });
        Each("data/audio/bgm", ".ogg", [&](const fs::path& p) { CheckMusic(p); });
        CheckAllTextFiles();
        return report_;
    }

private:
    static PlatformOptions Options(const fs::path& root) {
        PlatformOptions o;
        o.root = root;
        return o;
    }

    void Problem(const fs::path& path, const std::string& what) {
        report_.problems.push_back(fs::relative(path, root_).generic_string() + ": " + what);
    }

    // Every file with the extension in the directory, in name order.
    template <typename F>
    void Each(const std::string& dir, const std::string& extension, F check) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(root_ / dir, ec)) {
            if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            ++report_.filesChecked;
            if (f.stem().string().size() > 95) Problem(f, "the name is longer than 95 characters");
            check(f);
        }
    }

    static std::string GamePath(const fs::path& relative) {
        std::string s = relative.generic_string();
        std::replace(s.begin(), s.end(), '/', '\\');
        return s;
    }

    std::string GamePathOf(const fs::path& absolute) { return GamePath(fs::relative(absolute, root_)); }

    bool DecodePicture(const fs::path& png, RgbaImage& image) {
        const auto bytes = ReadBytes(png);
        return DecodePng(bytes.data(), bytes.size(), image);
    }

    void CheckPlain(const fs::path& png) {
        RgbaImage image;
        if (!DecodePicture(png, image)) Problem(png, "the picture does not decode");
    }

    // Checks that a grid of the description's cells fits its picture.
    void CheckCells(const fs::path& txt, const fs::path& png, int count, int columns, int rows,
                    int width, int height, int maxCount) {
        if (count < 1 || count > maxCount) {
            Problem(txt, "cell count " + std::to_string(count) + " is outside 1.." + std::to_string(maxCount));
        }
        if (columns < 1 || rows < 1 || width < 1 || height < 1) {
            Problem(txt, "columns, rows and cell sizes must be at least 1");
            return;
        }
        if (static_cast<long long>(columns) * rows < count) {
            Problem(txt, "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                             " holds fewer than " + std::to_string(count) + " cells");
        }
        RgbaImage image;
        if (!fs::exists(png)) {
            Problem(txt, "its picture " + png.filename().string() + " is missing");
            return;
        }
        if (!DecodePicture(png, image)) {
            Problem(png, "the picture does not decode");
            return;
        }
        const int used = std::max(1, std::min(count, maxCount));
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
        const int count = file.ReadInt();
        const int columns = file.ReadInt();
        const int rows = file.ReadInt();
        const int width = file.ReadInt();
        const int height = file.ReadInt();
        fs::path png = txt;
        png.replace_extension(".png");
        CheckCells(txt, png, count, columns, rows, width, height, kGridCells);
    }

    void CheckAnimation(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTag("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        const int count = file.ReadInt();
        const int columns = file.ReadInt();
        const int rows = file.ReadInt();
        const int width = file.ReadInt();
        const int height = file.ReadInt();
        const int ticks = file.ReadInt();
        const int loop = file.ReadInt();
        if (ticks < 1) Problem(txt, "ticks per frame must be at least 1");
        if (loop != 1 && loop != 4) Problem(txt, "loop mode " + std::to_string(loop) + " is neither 1 nor 4");
        if (file.FindTagFromStart("#DIR_DATA")) {
            const int directions = file.ReadInt();
            if (directions != 0 && directions != 4 && directions != 8) {
                Problem(txt, "direction count " + std::to_string(directions) + " is not 0, 4 or 8");
            } else if (directions > 0 && count % directions != 0) {
                Problem(txt, "frames do not divide evenly among the directions");
            }
        }
        fs::path png = txt;
        png.replace_extension(".png");
        CheckCells(txt, png, count, columns, rows, width, height, kAnimationFrames);
    }

    void CheckMeter(const fs::path& txt) {
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.FindTagFromStart("#DATA")) {
            Problem(txt, "no #DATA block");
            return;
        }
        char frame[96];
        char bar[96];
        file.ReadName(frame);
        file.ReadName(bar);
        for (int margin = 0; margin < 4; ++margin) {
            if (file.ReadInt() < 0) Problem(txt, "a margin is negative");
        }
        const int direction = file.ReadInt();
        if (direction < 0 || direction > 3) Problem(txt, "fill direction must be 0 to 3");
        for (const char* name : {frame, bar}) {
            if (name[0] != '\0' && !fs::exists(root_ / "data/graphic/plain" / (std::string(name) + ".png")))
                Problem(txt, std::string("the plain image '") + name + "' is missing");
        }
        if (bar[0] == '\0') Problem(txt, "the meter has no bar image");
    }

    void CheckEffect(const fs::path& wav) {
        if (!DecodeSound(ReadBytes(wav))) Problem(wav, "not a playable WAV (PCM 8/16 bit, mono or stereo)");
    }

    void CheckMusic(const fs::path& ogg) {
        const std::unique_ptr<SoundData> sound = DecodeSound(ReadBytes(ogg));
        if (!sound || !sound->streamed) {
            Problem(ogg, "not a playable Ogg Vorbis file");
            return;
        }
        fs::path txt = ogg;
        txt.replace_extension(".txt");
        DataFile file(platform_, line_, GamePathOf(txt));
        if (!file.ok() || !file.FindTagFromStart("#DATA")) {
            Problem(ogg, "has no description with a loop start (" + txt.filename().string() + ")");
            return;
        }
        const int loopStart = file.ReadInt();
        const OggDecoder& d = *sound->decoders[0];
        const long long lengthMs = d.rate() > 0 ? d.totalSourceFrames() * 1000 / d.rate() : 0;
        if (loopStart >= 0 && loopStart >= lengthMs) {
            Problem(txt, "loop start " + std::to_string(loopStart) + " ms is past the end (" +
                             std::to_string(lengthMs) + " ms)");
        }
    }

    // Line rules of every text file: CR LF endings and lines shorter than 512 bytes.
    void CheckAllTextFiles() {
        std::error_code ec;
        std::vector<fs::path> files;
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
                    if (i == 0 || bytes[i - 1] != '\r') {
                        Problem(f, "line " + std::to_string(lineNumber) + " ends with a bare LF (lines must end with CR LF)");
                        break;
                    }
                    if (i - 1 - lineStart > 511) {
                        Problem(f, "line " + std::to_string(lineNumber) + " is longer than 511 bytes");
                    }
                    lineStart = i + 1;
                    ++lineNumber;
                }
            }
        }
    }

    fs::path root_;
    RecordingPlatform platform_;
    LineBuffer line_;
    Report report_;
};

}  // namespace

Report CheckDataTree(const fs::path& root) { return Checker(root).Run(); }

}  // namespace mf::datacheck
