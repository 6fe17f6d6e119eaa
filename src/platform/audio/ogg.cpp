/*
 * Decodes Ogg Vorbis with libvorbisfile from a memory buffer, through read, seek and tell
 * callbacks over data_, size_ and position_. Open must succeed before Seek or Read do anything.
 * Read pulls source frames through Refill into pending_ as interleaved stereo, duplicating mono.
 * It copies them out directly when the source rate equals the device rate, and otherwise
 * interpolates linearly, with phase_ carrying the fractional position across calls. Seek resets
 * the pending frames and the resampler.
 */
#include "platform/audio/ogg.h"

#include <algorithm>
#include <cstring>

namespace mf {

namespace {
// Source frames requested per ov_read_float call; pending_ holds one chunk plus one carried frame.
constexpr std::size_t kChunkFrames = 1024;
}

OggDecoder::~OggDecoder() {
    // Only a file that vorbisfile opened is cleared.
    if (open_) ov_clear(&file_);
}

std::size_t OggDecoder::ReadCallback(void* ptr, std::size_t size, std::size_t count, void* self) {
    auto* d = static_cast<OggDecoder*>(self);
    // Copies whole elements only, like fread. Worked: with size 1, count 4096 and 100 bytes left,
    // it copies 100 and returns 100; at the end it returns 0.
    if (size == 0 || count == 0) return 0;
    const std::size_t wanted = size * count;
    const std::size_t left = d->size_ - d->position_;
    const std::size_t n = std::min(wanted, left) / size * size;
    std::memcpy(ptr, d->data_ + d->position_, n);
    d->position_ += n;
    return n / size;
}

int OggDecoder::SeekCallback(void* self, ogg_int64_t offset, int whence) {
    auto* d = static_cast<OggDecoder*>(self);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(d->position_);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(d->size_);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    // Targets outside 0..size_ fail with -1, as do unknown whence values.
    if (target < 0 || target > static_cast<ogg_int64_t>(d->size_)) return -1;
    d->position_ = static_cast<std::size_t>(target);
    return 0;
}

long OggDecoder::TellCallback(void* self) {
    return static_cast<long>(static_cast<OggDecoder*>(self)->position_);
}

bool OggDecoder::Open(const std::uint8_t* data, std::size_t size, int deviceRate) {
    // A decoder opens once; a second Open is refused.
    if (open_) return false;
    data_ = data;
    size_ = size;
    position_ = 0;
    deviceRate_ = deviceRate;
    ov_callbacks callbacks;
    callbacks.read_func = &OggDecoder::ReadCallback;
    callbacks.seek_func = &OggDecoder::SeekCallback;
    // No close callback, because the bytes belong to the caller.
    callbacks.close_func = nullptr;
    callbacks.tell_func = &OggDecoder::TellCallback;
    if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0) return false;
    // Set as soon as vorbisfile holds state, so the destructor clears it even when the checks
    // below reject the stream.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1000 || info->rate > 192000)
        return false;
    channels_ = info->channels;
    rate_ = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    // 0 when the length is unknown; Seek then skips its end check.
    totalFrames_ = total > 0 ? total : 0;
    pending_.assign(kChunkFrames * 2 + 2, 0.0f);
    return true;
}

bool OggDecoder::Seek(std::int64_t sourceFrame) {
    // Negative and past-the-end frames are rejected before vorbisfile is asked.
    if (!open_ || sourceFrame < 0 || (totalFrames_ > 0 && sourceFrame >= totalFrames_))
        return false;
    if (ov_pcm_seek(&file_, sourceFrame) != 0) return false;
    // Pending frames and the resampler phase are dropped so output restarts exactly at the new
    // frame.
    pendingFrames_ = 0;
    pendingIndex_ = 0;
    phase_ = 0.0;
    ended_ = false;
    return true;
}

bool OggDecoder::Refill() {
    // Keeps the last frame (needed to interpolate towards the next chunk) at the front.
    float last[2] = {0.0f, 0.0f};
    const bool haveLast = pendingFrames_ > 0;
    if (haveLast) {
        last[0] = pending_[(pendingFrames_ - 1) * 2];
        last[1] = pending_[(pendingFrames_ - 1) * 2 + 1];
    }
    std::size_t start = 0;
    // Only the resampling path carries a frame; the direct-copy path refills only after every
    // pending frame is consumed.
    if (haveLast && rate_ != deviceRate_) {
        pending_[0] = last[0];
        pending_[1] = last[1];
        start = 1;
    }
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&file_, &pcm, static_cast<int>(kChunkFrames), &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: keep going
        // At the end of the stream or on an error, a carried frame stays as the only pending one,
        // and later Reads stop at ended_.
        if (got <= 0) {
            ended_ = true;
            pendingFrames_ = start;
            pendingIndex_ = 0;
            return false;
        }
        // The links of a chained file may differ in their channel count: the pcm holds the
        // channels of the link just read, not those of the first.
        const vorbis_info* link = ov_info(&file_, section);
        const bool stereo = link != nullptr && link->channels > 1;
        for (long i = 0; i < got; ++i) {
            const float l = pcm[0][i];
            // A mono link puts its only channel on both sides.
            const float r = stereo ? pcm[1][i] : l;
            pending_[(start + static_cast<std::size_t>(i)) * 2] = l;
            pending_[(start + static_cast<std::size_t>(i)) * 2 + 1] = r;
        }
        pendingFrames_ = start + static_cast<std::size_t>(got);
        pendingIndex_ = 0;
        return true;
    }
}

int OggDecoder::Read(float* out, int frames) {
    if (!open_ || frames <= 0) return 0;
    int written = 0;
    // Same rate: copies pending frames, refilling until enough frames are written or the stream
    // ends.
    if (rate_ == deviceRate_) {
        while (written < frames) {
            if (pendingIndex_ >= pendingFrames_) {
                if (ended_ || !Refill()) break;
            }
            const std::size_t n = std::min<std::size_t>(pendingFrames_ - pendingIndex_,
                                                        static_cast<std::size_t>(frames - written));
            std::memcpy(out + written * 2, &pending_[pendingIndex_ * 2], n * 2 * sizeof(float));
            pendingIndex_ += n;
            written += static_cast<int>(n);
        }
        return written;
    }
    // Linear interpolation between pending frames i and i + 1.
    const double step = static_cast<double>(rate_) / deviceRate_;
    while (written < frames) {
        // Interpolation needs frames i and i + 1. Refill carries frame i to the front, so a pair
        // can span two chunks.
        while (pendingIndex_ + 1 >= pendingFrames_) {
            if (ended_ || !Refill()) return written;
        }
        // Each turn with phase_ at 1 or more moves pendingIndex_ one source frame forward before
        // anything is emitted.
        if (phase_ >= 1.0) {
            phase_ -= 1.0;
            ++pendingIndex_;
            continue;
        }
        const float f = static_cast<float>(phase_);
        const float* a = &pending_[pendingIndex_ * 2];
        out[written * 2] = a[0] + (a[2] - a[0]) * f;
        out[written * 2 + 1] = a[1] + (a[3] - a[1]) * f;
        ++written;
        phase_ += step;
    }
    return written;
}

}  // namespace mf
