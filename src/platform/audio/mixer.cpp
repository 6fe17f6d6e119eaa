/*
 * The game-side AudioEngine maps handles to slot numbers and queues commands into the Mixer's
 * command ring. The mixing side drains that ring at the start of each Mix. It then mixes every
 * listed slot's voices in blocks of up to 1024 frames, soft-clips the float sum into 16-bit
 * stereo, and publishes each changed slot's playing mask and last applied sequence number. Sound
 * data that is replaced or unregistered on the mixing side goes back through a second ring, and
 * the game side deletes it in Reclaim. Per-slot sequence numbers let IsPlaying tell whether the
 * mixer has caught up with the last command sent for a slot.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/audio/wav.h"

namespace mf {

namespace {
// Frames per mixing pass. accum_ and scratch_ are sized for this many stereo frames, so MixVoice
// never asks a decoder for more than scratch_ holds.
constexpr int kBlockFrames = 1024;
}

// The format is chosen by magic bytes. WAV is decoded whole, now, to 16-bit stereo at kMixRate.
// Ogg keeps its compressed bytes and opens one decoder per voice over them, so if any one decoder
// fails to open, the whole sound is rejected.
std::unique_ptr<SoundData> DecodeSound(std::vector<std::uint8_t> bytes) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        auto sound = std::make_unique<SoundData>();
        if (!DecodeWavForDevice(bytes.data(), bytes.size(), kMixRate, sound->pcm,
                                sound->sourceRate))
            return nullptr;
        // pcm is interleaved stereo, two samples per frame.
        sound->frames = sound->pcm.size() / 2;
        return sound;
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        auto sound = std::make_unique<SoundData>();
        sound->streamed = true;
        // The decoders point into compressed, so the bytes are moved in before any Open and stay
        // owned by this SoundData.
        sound->compressed = std::move(bytes);
        for (auto& decoder : sound->decoders) {
            decoder = std::make_unique<OggDecoder>();
            if (!decoder->Open(sound->compressed.data(), sound->compressed.size(), kMixRate))
                return nullptr;
        }
        // All decoders read the same bytes, so the first one's rate stands for the sound; MixVoice
        // converts streamed loop positions with it.
        sound->sourceRate = sound->decoders[0]->rate();
        return sound;
    }
    return nullptr;
}

// Worked: volume 128 gives 128/255 ≈ 0.502, squared ≈ 0.252. Out-of-range volumes are clamped
// first, so -5 is silent and 300 is full gain.
float VolumeGain(int volume) {
    const float v = static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f;
    return v * v;
}

float SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= 0.8f) return x;
    // Worked: x = 1.0 gives tanh(1) ≈ 0.762, so y ≈ 0.952. Both branches give 0.8 at the knee, so
    // there is no jump, and tanh stays below 1, so the output approaches ±1 without reaching it.
    const float y = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return std::copysign(y, x);
}

// --- Mixer -------------------------------------------------------------------------------

Mixer::Mixer()
    : slots_(kMaxSounds),
      playing_(new std::atomic<std::uint8_t>[kMaxSounds]),
      applied_(new std::atomic<std::uint32_t>[kMaxSounds]),
      accum_(kBlockFrames * 2),
      scratch_(kBlockFrames * 2) {
    // Reserved to the slot count. The listed and touched flags keep each slot in each list at most
    // once, so push_back on the mixing side does not reallocate.
    active_.reserve(kMaxSounds);
    touched_.reserve(kMaxSounds);
    for (int i = 0; i < kMaxSounds; ++i) {
        playing_[i].store(0, std::memory_order_relaxed);
        applied_[i].store(0, std::memory_order_relaxed);
    }
}

Mixer::~Mixer() {
    // Nothing mixes any more: whatever is still registered or queued goes now.
    MixerCommand c;
    // Register commands that were never applied still own their SoundData.
    while (commands_.Pop(c)) {
        if (c.kind == MixerCommand::Register) delete c.data;
    }
    for (Slot& s : slots_) delete s.data;
    SoundData* d = nullptr;
    while (retired_.Pop(d)) delete d;
}

bool Mixer::Post(const MixerCommand& command) { return commands_.Push(command); }

SoundData* Mixer::TakeRetired() {
    SoundData* d = nullptr;
    return retired_.Pop(d) ? d : nullptr;
}

std::uint8_t Mixer::PlayingMask(int slot) const {
    // Relaxed load. IsPlaying reads AppliedSeq first, and that acquire pairs with the release
    // store in Mix, so the mask read here is at least as new as that sequence.
    return (slot >= 0 && slot < kMaxSounds) ? playing_[slot].load(std::memory_order_relaxed) : 0;
}

std::uint32_t Mixer::AppliedSeq(int slot) const {
    return (slot >= 0 && slot < kMaxSounds) ? applied_[slot].load(std::memory_order_acquire) : 0;
}

void Mixer::Retire(SoundData* data) {
    // The retire ring is as large as the command ring, so it cannot be full here.
    if (data != nullptr && !retired_.Push(data)) delete data;
}

// Adds a slot to active_ once; MixBlock clears listed when it drops the slot.
void Mixer::Activate(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.listed) {
        s.listed = true;
        active_.push_back(slot);
    }
}

// Marks a slot whose mask and seq must be republished at the end of this Mix; the flag is cleared
// there.
void Mixer::Touch(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.touched) {
        s.touched = true;
        touched_.push_back(slot);
    }
}

void Mixer::Apply(const MixerCommand& c) {
    // For an out-of-range slot the command is dropped. Register's data is deleted here because no
    // slot would ever retire it.
    if (c.slot < 0 || c.slot >= kMaxSounds) {
        if (c.kind == MixerCommand::Register) delete c.data;
        return;
    }
    Slot& s = slots_[static_cast<std::size_t>(c.slot)];
    switch (c.kind) {
        case MixerCommand::Register:
            // Any previous data goes to the retire ring instead of being deleted here. All voices
            // restart clean, with full gain and no loop.
            Retire(s.data);
            s.data = c.data;
            s.gain = 1.0f;
            s.loopMs = -1;
            for (Voice& v : s.voices) v.active = false;
            s.nextVoice = 0;
            break;
        case MixerCommand::Unregister:
            // With voices cleared and data null, MixBlock skips the slot and drops it from active_
            // on its next block.
            for (Voice& v : s.voices) v.active = false;
            Retire(s.data);
            s.data = nullptr;
            break;
        case MixerCommand::Play: {
            // A Play on a slot with no data still records its sequence number below.
            if (s.data == nullptr) break;
            // Each play takes the next buffer in turn, so a fourth play restarts the oldest.
            const int v = s.nextVoice;
            s.nextVoice = (v + 1) % kBuffersPerSound;
            s.voices[static_cast<std::size_t>(v)].active = true;
            s.voices[static_cast<std::size_t>(v)].position = 0;
            if (s.data->streamed) {
                // A streamed voice rewinds its own decoder; if that seek fails, the voice stays
                // silent.
                if (!s.data->decoders[static_cast<std::size_t>(v)]->Seek(0))
                    s.voices[static_cast<std::size_t>(v)].active = false;
            }
            Activate(c.slot);
            break;
        }
        case MixerCommand::Stop:
            for (Voice& v : s.voices) v.active = false;
            break;
        case MixerCommand::Volume:
            s.gain = VolumeGain(c.value);
            break;
        case MixerCommand::Loop:
            s.loopMs = c.value;
            break;
    }
    // Every command, including a Play that was ignored, records its seq and touches the slot, so
    // the game side sees that it was applied.
    s.seq = c.seq;
    Touch(c.slot);
}

void Mixer::ApplyCommands() {
    MixerCommand c;
    while (commands_.Pop(c)) Apply(c);
}

// Adds up to frames of this voice, scaled by the slot's gain, into accum. When the sound runs out
// before the block is full, it jumps to the loop start and continues, or deactivates the voice.
// Returns whether the voice is still active after the block.
bool Mixer::MixVoice(Slot& s, int voiceIndex, float* accum, int frames) {
    Voice& v = s.voices[static_cast<std::size_t>(voiceIndex)];
    SoundData& d = *s.data;
    const float gain = s.gain;
    int done = 0;
    int emptyLoops = 0;
    while (done < frames && v.active) {
        int got = 0;
        if (!d.streamed) {
            // Decoded path: reads straight from pcm. Dividing by 32768, folded into scale, turns
            // 16-bit samples into floats in -1..1.
            const std::size_t left = d.frames > v.position ? d.frames - v.position : 0;
            got = static_cast<int>(
                std::min<std::size_t>(left, static_cast<std::size_t>(frames - done)));
            const std::int16_t* src = d.pcm.data() + v.position * 2;
            float* dst = accum + done * 2;
            const float scale = gain / 32768.0f;
            for (int i = 0; i < got * 2; ++i) dst[i] += src[i] * scale;
            v.position += static_cast<std::size_t>(got);
        } else {
            // Streamed path: frames - done is at most kBlockFrames, which fits in scratch_.
            got = d.decoders[static_cast<std::size_t>(voiceIndex)]->Read(scratch_.data(),
                                                                         frames - done);
            float* dst = accum + done * 2;
            for (int i = 0; i < got * 2; ++i)
                dst[i] += scratch_[static_cast<std::size_t>(i)] * gain;
        }
        done += got;
        if (done >= frames) break;
        // The sound has ended: loop from its loop start, or stop.
        if (s.loopMs < 0 || ++emptyLoops > 2) {
            v.active = false;
            break;
        }
        if (got > 0) emptyLoops = 0;
        if (!d.streamed) {
            // The 64-bit product keeps large loop points from overflowing int, since 60000 ms ×
            // 44100 exceeds 2^31. Worked: 1500 ms gives frame 66150.
            const std::size_t start =
                static_cast<std::size_t>(static_cast<long long>(s.loopMs) * kMixRate / 1000);
            // A loop start at or past the end stops the voice instead of looping an empty range.
            if (start >= d.frames) {
                v.active = false;
                break;
            }
            v.position = start;
        } else {
            // Streamed loop starts are in source frames: 1500 ms at 48000 Hz is frame 72000. Seek
            // fails past the end, which stops the voice.
            const long long start = static_cast<long long>(s.loopMs) * d.sourceRate / 1000;
            if (!d.decoders[static_cast<std::size_t>(voiceIndex)]->Seek(start)) {
                v.active = false;
                break;
            }
        }
    }
    return v.active;
}

void Mixer::MixBlock(float* accum, int frames) {
    // Voices are summed into accum, so it starts at zero each block.
    std::fill(accum, accum + frames * 2, 0.0f);
    // Swap-and-pop removal: i does not advance when a slot is dropped, because the last entry now
    // sits at i.
    for (std::size_t i = 0; i < active_.size();) {
        const int slot = active_[i];
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        std::uint8_t mask = 0;
        if (s.data != nullptr) {
            for (int v = 0; v < kBuffersPerSound; ++v) {
                if (s.voices[static_cast<std::size_t>(v)].active && MixVoice(s, v, accum, frames))
                    mask |= static_cast<std::uint8_t>(1u << v);
            }
        }
        // A mask change, such as a sound ending mid-block, marks the slot for publishing even when
        // no command touched it.
        if (mask != s.mask) {
            s.mask = mask;
            Touch(slot);
        }
        // A slot with no active voice leaves active_ until a Play lists it again.
        if (mask == 0) {
            s.listed = false;
            active_[i] = active_.back();
            active_.pop_back();
        } else {
            ++i;
        }
    }
}

void Mixer::Mix(std::int16_t* out, int frames) {
    // Commands take effect only here, at the start of a Mix call, before any block is mixed.
    ApplyCommands();
    // Voices stopped or started by commands report their state even when nothing mixes.
    for (int slot : touched_) {
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        std::uint8_t mask = 0;
        if (s.data != nullptr) {
            for (int v = 0; v < kBuffersPerSound; ++v)
                if (s.voices[static_cast<std::size_t>(v)].active)
                    mask |= static_cast<std::uint8_t>(1u << v);
        }
        s.mask = mask;
    }
    int done = 0;
    while (done < frames) {
        // Longer requests are split into blocks of kBlockFrames, reusing the same accumulator for
        // each.
        const int n = std::min(kBlockFrames, frames - done);
        MixBlock(accum_.data(), n);
        for (int i = 0; i < n * 2; ++i) {
            // Soft-clipping before scaling by 32767 keeps every result inside int16 range.
            out[done * 2 + i] = static_cast<std::int16_t>(
                std::lrint(SoftClip(accum_[static_cast<std::size_t>(i)]) * 32767.0f));
        }
        done += n;
    }
    // Report what changed: the playing mask first, then the command it answers.
    for (int slot : touched_) {
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        // The mask is stored before the release store of the seq, so a reader whose acquire load
        // sees the new seq also sees this mask.
        playing_[slot].store(s.mask, std::memory_order_relaxed);
        applied_[slot].store(s.seq, std::memory_order_release);
        s.touched = false;
    }
    touched_.clear();
}

// --- AudioEngine -------------------------------------------------------------------------

AudioEngine::AudioEngine(bool threaded)
    : threaded_(threaded), seqIssued_(Mixer::kMaxSounds, 0), lastWasPlay_(Mixer::kMaxSounds, 0) {
    freeSlots_.reserve(Mixer::kMaxSounds);
    // Pushed in descending order, so back() hands out slot 0 first; freed slots are reused
    // last-in-first-out.
    for (int i = Mixer::kMaxSounds - 1; i >= 0; --i) freeSlots_.push_back(i);
}

AudioEngine::~AudioEngine() { Reclaim(); }

void AudioEngine::Reclaim() {
    while (SoundData* d = mixer_.TakeRetired()) delete d;
}

// Blocks until the command fits. When threaded, it waits for the device thread to drain the ring.
// When not, nothing else consumes the ring, so it applies the queued commands itself. Each retry
// also deletes retired data.
void AudioEngine::Send(MixerCommand c) {
    while (!mixer_.Post(c)) {
        if (threaded_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            mixer_.ApplyCommands();
        }
        Reclaim();
    }
}

int AudioEngine::SlotOf(int handle) const {
    auto it = slotOf_.find(handle);
    return it == slotOf_.end() ? -1 : it->second;
}

// Reclaims first and checks for a free slot before decoding. Returns -1 both when all slots are in
// use and when the bytes are not a sound. Handles count up from 1 and are not reused; slots are.
int AudioEngine::Load(std::vector<std::uint8_t> bytes) {
    Reclaim();
    if (freeSlots_.empty()) return -1;
    std::unique_ptr<SoundData> data = DecodeSound(std::move(bytes));
    if (!data) return -1;
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    const int handle = nextHandle_++;
    slotOf_[handle] = slot;
    // The slot may still hold its previous owner's flag. Clearing it makes the new sound read as
    // not playing until the mixer reports.
    lastWasPlay_[static_cast<std::size_t>(slot)] = 0;
    MixerCommand c;
    c.kind = MixerCommand::Register;
    c.slot = slot;
    // Ownership of the SoundData passes to the command, and then to the mixer once the command is
    // applied.
    c.data = data.release();
    c.seq = ++seqIssued_[static_cast<std::size_t>(slot)];
    Send(c);
    return handle;
}

int AudioEngine::Play(int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) return -1;
    lastWasPlay_[static_cast<std::size_t>(slot)] = 1;
    // Fields in order: kind, slot, value, seq, data.
    Send({MixerCommand::Play, slot, 0, ++seqIssued_[static_cast<std::size_t>(slot)], nullptr});
    return 0;
}

int AudioEngine::Stop(int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) return -1;
    lastWasPlay_[static_cast<std::size_t>(slot)] = 0;
    Send({MixerCommand::Stop, slot, 0, ++seqIssued_[static_cast<std::size_t>(slot)], nullptr});
    return 0;
}

int AudioEngine::IsPlaying(int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) return -1;
    // Until the mixer has seen the last play or stop, that command is the answer.
    if (mixer_.AppliedSeq(slot) != seqIssued_[static_cast<std::size_t>(slot)])
        return lastWasPlay_[static_cast<std::size_t>(slot)];
    // Worked: after Play raises the slot to seq 5, IsPlaying returns 1 until applied_ reads 5; a
    // Volume or Loop sent after it raises seq again and prolongs that. Once caught up, any set
    // voice bit means playing.
    return mixer_.PlayingMask(slot) != 0 ? 1 : 0;
}

int AudioEngine::SetVolume(int volume, int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) return -1;
    Send({MixerCommand::Volume, slot, volume, ++seqIssued_[static_cast<std::size_t>(slot)],
          nullptr});
    return 0;
}

int AudioEngine::SetLoopPosition(int milliseconds, int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) return -1;
    Send({MixerCommand::Loop, slot, milliseconds, ++seqIssued_[static_cast<std::size_t>(slot)],
          nullptr});
    return 0;
}

int AudioEngine::Delete(int handle) {
    const int slot = SlotOf(handle);
    if (slot < 0) return -1;
    // The handle is erased before the Unregister is queued, so later calls with it return -1. The
    // slot is freed at once; a later Load's Register queues behind this Unregister in the same
    // ring.
    slotOf_.erase(handle);
    lastWasPlay_[static_cast<std::size_t>(slot)] = 0;
    Send(
        {MixerCommand::Unregister, slot, 0, ++seqIssued_[static_cast<std::size_t>(slot)], nullptr});
    freeSlots_.push_back(slot);
    Reclaim();
    return 0;
}

void AudioEngine::DeleteAll() {
    std::vector<int> handles;
    handles.reserve(slotOf_.size());
    // Handles are copied first because Delete erases from slotOf_.
    for (const auto& [handle, slot] : slotOf_) handles.push_back(handle);
    for (int h : handles) Delete(h);
}

void AudioEngine::Pump(int frames, std::vector<std::int16_t>* out) {
    // With no out, frames go into a per-thread scratch vector and are thrown away, so the mixer
    // still advances.
    static thread_local std::vector<std::int16_t> discard;
    std::vector<std::int16_t>& target = out != nullptr ? *out : discard;
    // Output is appended after whatever out already holds.
    const std::size_t start = out != nullptr ? target.size() : 0;
    target.resize(start + static_cast<std::size_t>(frames) * 2);
    mixer_.Mix(target.data() + start, frames);
    // Mix may have retired data through Register or Unregister; it is freed here on the game side.
    Reclaim();
}

}  // namespace mf
