// Ogg Vorbis streamed from compressed bytes held in memory: each playing voice has its own
// decoder, so a loaded song costs its file size, not its decoded length.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mf {

class OggDecoder {
  public:
    OggDecoder() = default;
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // The bytes must outlive the decoder. False for anything that is not playable Vorbis.
    bool Open(const std::uint8_t* data, std::size_t size, int deviceRate);
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::int64_t totalSourceFrames() const { return totalFrames_; }

    // Moves to a frame of the source (at its own rate); false when that is past the end.
    bool Seek(std::int64_t sourceFrame);
    // Writes up to `frames` interleaved stereo frames at the device rate; returns how many,
    // 0 at the end of the stream.
    int Read(float* out, int frames);

  private:
    bool Refill();

    static std::size_t ReadCallback(void* ptr, std::size_t size, std::size_t count, void* self);
    static int SeekCallback(void* self, ogg_int64_t offset, int whence);
    static long TellCallback(void* self);

    OggVorbis_File file_{};
    bool open_ = false;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    int deviceRate_ = 44100;
    std::int64_t totalFrames_ = 0;

    // Decoded source frames waiting to be resampled.
    std::vector<float> pending_;  // interleaved stereo
    std::size_t pendingFrames_ = 0;
    std::size_t pendingIndex_ = 0;
    double phase_ = 0.0;  // resampler position between pending frames
    bool ended_ = false;
};

}  // namespace mf
