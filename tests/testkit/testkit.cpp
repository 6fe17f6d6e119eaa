/*
 * Test support for the scene tests: a per-test temporary directory, writers that place files under
 * it using the game's backslash paths, a TestGame that points a recording platform at that
 * directory, and generators for WAV and Ogg Vorbis sound data. TestGame fills the platform
 * options' root from its own directory before building the platform, and MakeGame then builds the
 * game over it. The file writers turn backslashes into slashes and create the parent directories,
 * so a test can write to any nested game path.
 */
#include "testkit/testkit.h"

#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/endian.h"
#include "platform/audio/wav.h"
#include "platform/png_codec.h"

namespace mf::test {

TempDir::TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer is passed and then
    // kept as the path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marrowfen-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added back on the directory before removal. Errors go into ec, so the
    // destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

namespace {
// Turning backslashes into slashes lets std::filesystem split a game path into directories;
// data\clickableUI\a.txt becomes root/data/clickableUI/a.txt.
std::filesystem::path Native(const std::filesystem::path& root, const std::string& gamePath) {
    std::string p = gamePath;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return root / p;
}
}  // namespace

void WriteFile(const std::filesystem::path& root, const std::string& gamePath,
               const std::string& bytes) {
    const std::filesystem::path path = Native(root, gamePath);
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps CRLF bytes unchanged, and trunc replaces any earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// rgba holds red in the top byte down to alpha in the lowest, and every pixel gets the same four
// bytes.
void WritePng(const std::filesystem::path& root, const std::string& gamePath, int width, int height,
              unsigned rgba) {
    const std::filesystem::path path = Native(root, gamePath);
    std::filesystem::create_directories(path.parent_path());
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        image.pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        image.pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        image.pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    if (!EncodePngFile(path.string(), image)) throw std::runtime_error("cannot write png");
}

// Every line, including the last, ends with CRLF, and an empty list gives an empty string.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

TestGame::TestGame() : TestGame(PlatformOptions{}) {}

TestGame::TestGame(const PlatformOptions& options) {
    PlatformOptions o = options;
    o.root = dir.path();
    platform = std::make_unique<RecordingPlatform>(o);
    game = MakeGame(*platform);
}

std::filesystem::path SourceDir() {
    // The environment variable wins over the compile-time definition, and the current directory is
    // the last resort.
    if (const char* env = std::getenv("MF_SOURCE_DIR")) return env;
#ifdef MF_SOURCE_DIR
    return MF_SOURCE_DIR;
#else
    return std::filesystem::current_path();
#endif
}

std::vector<std::uint8_t> MakeWav(const std::vector<float>& s, int channels, int rate, int bits) {
    // dataSize counts bytes over all interleaved samples; for example, 100 samples at 16 bits give
    // 200.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(s.size()) * (bits / 8);
    std::vector<std::uint8_t> v = WavHeader(channels, rate, bits, dataSize);
    for (float x : s) {
        if (bits == 8) {
            // 8-bit WAV is unsigned, so samples in -1..1 are scaled by 127 and offset by 128: 0.0
            // becomes 128 and 1.0 becomes 255.
            v.push_back(static_cast<std::uint8_t>(std::lrint(x * 127.0f) + 128));
        } else {
            // 16-bit samples are signed and appended little-endian. The cast keeps the
            // two's-complement bits of negative values.
            AppendLe16(v, static_cast<std::uint16_t>(std::lrint(x * 32767.0f)));
        }
    }
    return v;
}

std::vector<std::uint8_t> MakeOgg(const std::vector<float>& s, int channels, int rate, int serial) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, code;
    // The three Vorbis header packets are flushed onto their own pages before any audio goes in.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    auto append = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) append(page);
    // Samples are interleaved, so frames is the sample count divided by channels; a trailing
    // partial frame is dropped.
    const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
    std::size_t at = 0;
    bool finished = false;
    while (!finished) {
        // Each pass feeds at most 1024 frames, de-interleaved into per-channel buffers. Once all
        // frames are in, a write of 0 marks the end of the stream.
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = s[(at + i) * channels + c];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // Drains every finished block into packets and pages, and an end-of-stream page stops the
        // outer loop.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // The end-of-stream pass also ends the loop when no eos page came out, and the final flush
        // collects what is left.
        if (n == 0) finished = true;
    }
    while (ogg_stream_flush(&os, &page) != 0) append(page);
    // Encoder and stream state are released in reverse order of setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<float> SineWave(double hz, double amplitude, int frames, int rate, int channels) {
    std::vector<float> s(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // Frame i is at time i/rate seconds, and every channel gets the same value.
        const float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c) s[static_cast<std::size_t>(i) * channels + c] = v;
    }
    return s;
}

}  // namespace mf::test
