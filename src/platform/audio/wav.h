// WAV decoding (PCM 8 and 16 bit, mono or stereo, any rate) into the mixer's format: 44.1 kHz
// interleaved stereo 16-bit; and the header for writing one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mf {

struct PcmSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

bool DecodeWav(const std::uint8_t* data, std::size_t size, PcmSound& out);

// The 44-byte header of a PCM WAV file whose samples (dataBytes of them) follow it.
std::vector<std::uint8_t> WavHeader(int channels, int rate, int bits, std::uint32_t dataBytes);

// Resamples (linear interpolation) and spreads mono to both sides.
std::vector<std::int16_t> ToDeviceStereo(const PcmSound& sound, int deviceRate);

// DecodeWav then ToDeviceStereo, the same samples, but a file already at the device's rate goes
// straight to stereo without the float copy in between. sourceRate is the file's own rate.
bool DecodeWavForDevice(const std::uint8_t* data, std::size_t size, int deviceRate,
                        std::vector<std::int16_t>& out, int& sourceRate);

}  // namespace mf
