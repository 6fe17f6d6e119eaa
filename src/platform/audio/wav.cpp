/*
 * Parses RIFF/WAVE bytes into a WavLayout: channel count, bit depth, rate, and a pointer to the
 * samples inside the caller's bytes. The layout then becomes either float PcmSound or interleaved
 * 16-bit stereo at the device rate. At the same rate, samples go through lookup tables built with
 * ToDeviceSample; at other rates, through PcmOf and ToDeviceStereo's linear interpolation.
 * WavHeader builds a 44-byte PCM header for a given data size.
 */
#include "platform/audio/wav.h"

#include <cmath>
#include <cstring>

#include "core/endian.h"

namespace mf {

namespace {

// Effects are short; anything past ten minutes is not a sound we ship. The frames are counted at
// the file's own rate as well as at 48 kHz: a file at a low rate would otherwise become hours of
// sound, gigabytes of it, once converted to the mixer's rate.
constexpr std::size_t kMaxFrames = 48000u * 60u * 10u;
constexpr std::size_t kMaxSeconds = 60u * 10u;

// Where a PCM WAV file's samples are and how they are laid out.
struct WavLayout {
    int channels = 0;
    int bits = 0;
    std::uint32_t rate = 0;
    // Points into the caller's bytes rather than a copy, so they must live until conversion.
    const std::uint8_t* samples = nullptr;
    // Whole frames, after the length caps.
    std::size_t frames = 0;
};

bool ReadWavLayout(const std::uint8_t* d, std::size_t n, WavLayout& layout) {
    if (d == nullptr || n < 12 || std::memcmp(d, "RIFF", 4) != 0 ||
        std::memcmp(d + 8, "WAVE", 4) != 0)
        return false;
    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t pos = 12;
    // Walks chunks in order; a later fmt or data chunk overrides an earlier one.
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = d + pos;
        const std::uint32_t size = ReadLe32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fmt body must be at least 16 bytes long and lie inside the buffer.
            if (size < 16 || size > available) return false;
            format = ReadLe16(chunk + 8);
            channels = ReadLe16(chunk + 10);
            rate = ReadLe32(chunk + 12);
            blockAlign = ReadLe16(chunk + 20);
            bits = ReadLe16(chunk + 22);
            // For WAVE_FORMAT_EXTENSIBLE, the real format code is the first two bytes of the
            // subformat, 24 bytes into the fmt body.
            if (format == 0xFFFE && size >= 40) format = ReadLe16(chunk + 8 + 24);  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = d + body;
            // A data size past the end (a truncated file) keeps what is there.
            sampleBytes = size <= available ? size : available;
        }
        // A chunk running past the end stops the walk.
        if (size > available) break;
        // Chunks are padded to even length, so an odd size skips one extra byte.
        pos = body + size + (size & 1u);
    }
    // Only integer PCM, format 1, passes, and only with a data chunk present.
    if (format != 1 || samples == nullptr) return false;
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
    if (rate < 1000 || rate > 192000) return false;
    const int bytesPerSample = bits / 8;
    // Block alignment must match exactly, so that bytes divided by blockAlign counts frames.
    if (blockAlign != channels * bytesPerSample) return false;
    std::size_t frames = sampleBytes / static_cast<std::size_t>(blockAlign);
    if (frames > kMaxFrames) frames = kMaxFrames;
    // Worked: an 8000 Hz file is capped at 8000 × 600 = 4,800,000 frames, well below kMaxFrames'
    // 28,800,000.
    if (frames > rate * kMaxSeconds) frames = rate * kMaxSeconds;
    layout.channels = channels;
    layout.bits = bits;
    layout.rate = rate;
    layout.samples = samples;
    layout.frames = frames;
    return true;
}

std::int16_t ToDeviceSample(float v) {
    const float c = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    // Out-of-range values are clamped first. -1 maps to -32767, so the scale is symmetric and
    // never gives -32768.
    return static_cast<std::int16_t>(std::lrint(c * 32767.0f));
}

float SampleValue(const std::uint8_t* samples, int bits, std::size_t i) {
    // i is a sample index, not a frame index. 8-bit WAV samples are unsigned around 128; 16-bit
    // ones are signed little-endian.
    if (bits == 8) return (static_cast<int>(samples[i]) - 128) / 128.0f;
    return static_cast<std::int16_t>(ReadLe16(samples + i * 2)) / 32768.0f;
}

PcmSound PcmOf(const WavLayout& w) {
    PcmSound pcm;
    pcm.rate = static_cast<int>(w.rate);
    pcm.channels = w.channels;
    // Samples stay interleaved in file order, w.channels per frame.
    pcm.samples.resize(w.frames * static_cast<std::size_t>(w.channels));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = SampleValue(w.samples, w.bits, i);
    }
    return pcm;
}

}  // namespace

bool DecodeWav(const std::uint8_t* d, std::size_t n, PcmSound& out) {
    // out is reset first, so a failed decode leaves it empty.
    out = PcmSound{};
    WavLayout w;
    if (!ReadWavLayout(d, n, w)) return false;
    out = PcmOf(w);
    return true;
}

bool DecodeWavForDevice(const std::uint8_t* d, std::size_t n, int deviceRate,
                        std::vector<std::int16_t>& out, int& sourceRate) {
    out.clear();
    WavLayout w;
    if (!ReadWavLayout(d, n, w)) return false;
    // sourceRate is set only once the layout is valid.
    sourceRate = static_cast<int>(w.rate);
    // At a different rate, samples go through full float conversion and interpolation.
    if (static_cast<int>(w.rate) != deviceRate) {
        out = ToDeviceStereo(PcmOf(w), deviceRate);
        return true;
    }
    // At the device's rate every output sample is one input sample, converted exactly as the
    // resampler converts it, through a table of every value a sample can take.
    static const std::vector<std::int16_t> table16 = [] {
        std::vector<std::int16_t> t(65536);
        for (int v = -32768; v < 32768; ++v) {
            // Indexed by the raw 16-bit pattern, so the unsigned result of ReadLe16 indexes it
            // directly.
            t[static_cast<std::uint16_t>(v)] = ToDeviceSample(v / 32768.0f);
        }
        return t;
    }();
    static const std::vector<std::int16_t> table8 = [] {
        std::vector<std::int16_t> t(256);
        for (int v = 0; v < 256; ++v) {
            t[static_cast<std::size_t>(v)] = ToDeviceSample((v - 128) / 128.0f);
        }
        return t;
    }();
    out.resize(w.frames * 2);
    const std::size_t step = static_cast<std::size_t>(w.channels);
    for (std::size_t f = 0; f < w.frames; ++f) {
        for (std::size_t c = 0; c < 2; ++c) {
            // A mono file feeds the same sample to both output channels.
            const std::size_t i = f * step + (step == 1 ? 0 : c);
            out[f * 2 + c] =
                w.bits == 8 ? table8[w.samples[i]] : table16[ReadLe16(w.samples + i * 2)];
        }
    }
    return true;
}

std::vector<std::int16_t> ToDeviceStereo(const PcmSound& s, int deviceRate) {
    const std::size_t inFrames =
        s.channels > 0 ? s.samples.size() / static_cast<std::size_t>(s.channels) : 0;
    if (inFrames == 0 || s.rate <= 0) return {};
    const double step = static_cast<double>(s.rate) / deviceRate;
    // Worked: 1000 frames at 22050 Hz going to 44100 Hz give step 0.5 and floor(999 / 0.5) + 1 =
    // 1999 output frames; the last lands exactly on input frame 999.
    const std::size_t outFrames = static_cast<std::size_t>(std::floor((inFrames - 1) / step)) + 1;
    std::vector<std::int16_t> out(outFrames * 2);
    auto sample = [&](std::size_t frame, int channel) {
        return s.samples[frame * static_cast<std::size_t>(s.channels) +
                         static_cast<std::size_t>(s.channels == 1 ? 0 : channel)];
    };
    auto toInt = ToDeviceSample;
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        const std::size_t a = static_cast<std::size_t>(at);
        // At the last input frame, b stays on a, so nothing reads past the end.
        const std::size_t b = a + 1 < inFrames ? a + 1 : a;
        const float f = static_cast<float>(at - a);
        for (int c = 0; c < 2; ++c) {
            out[i * 2 + static_cast<std::size_t>(c)] =
                toInt(sample(a, c) + (sample(b, c) - sample(a, c)) * f);
        }
    }
    return out;
}

std::vector<std::uint8_t> WavHeader(int channels, int rate, int bits, std::uint32_t dataBytes) {
    const int blockAlign = channels * (bits / 8);
    std::vector<std::uint8_t> h = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    AppendLe32(h, 36 + dataBytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLe32(h, 16);
    AppendLe16(h, 1);  // PCM
    AppendLe16(h, static_cast<std::uint16_t>(channels));
    AppendLe32(h, static_cast<std::uint32_t>(rate));
    // Byte rate: 44100 Hz stereo 16-bit gives blockAlign 4 and 176400 bytes per second.
    AppendLe32(h, static_cast<std::uint32_t>(rate * blockAlign));
    AppendLe16(h, static_cast<std::uint16_t>(blockAlign));
    AppendLe16(h, static_cast<std::uint16_t>(bits));
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    AppendLe32(h, dataBytes);
    return h;
}

}  // namespace mf
