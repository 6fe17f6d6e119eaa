// Our own audio mixer. The game thread owns the sound handles and sends commands through a
// lock-free queue; the mixing side (the SDL audio callback, or the game thread itself in a
// headless run) applies them between blocks and reports back which sounds are playing. No lock
// is ever held while mixing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/ogg.h"

namespace mf {

constexpr int kMixRate = 44100;
constexpr int kBuffersPerSound = 3;

// A loaded sound: effects are decoded up front; music stays compressed and is decoded while it
// plays, one decoder per playback buffer.
struct SoundData {
    bool streamed = false;
    std::vector<std::int16_t> pcm;  // interleaved stereo at kMixRate
    std::size_t frames = 0;
    std::vector<std::uint8_t> compressed;
    std::array<std::unique_ptr<OggDecoder>, kBuffersPerSound> decoders;
    int sourceRate = kMixRate;
};

// WAV or Ogg Vorbis, told apart by their contents; null when the bytes are not a playable sound.
std::unique_ptr<SoundData> DecodeSound(std::vector<std::uint8_t> bytes);

// Volume 0-255 to gain: a square law, so the slider's middle sounds about half as loud and the
// low end fades smoothly to silence.
float VolumeGain(int volume);

// Keeps a mixed value inside -1..1: untouched up to 0.8, then bent smoothly towards full scale.
float SoftClip(float x);

// A single-producer, single-consumer ring.
template <typename T, std::size_t N>
class SpscRing {
  public:
    bool Push(const T& item) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t next = (head + 1) % N;
        if (next == tail_.load(std::memory_order_acquire)) return false;
        items_[head] = item;
        head_.store(next, std::memory_order_release);
        return true;
    }
    bool Pop(T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        item = items_[tail];
        tail_.store((tail + 1) % N, std::memory_order_release);
        return true;
    }

  private:
    std::array<T, N> items_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

struct MixerCommand {
    enum Kind : std::uint8_t { Register, Unregister, Play, Stop, Volume, Loop };
    Kind kind = Play;
    int slot = 0;
    int value = 0;
    std::uint32_t seq = 0;
    SoundData* data = nullptr;
};

class Mixer {
  public:
    static constexpr int kMaxSounds = 4096;
    static constexpr std::size_t kQueueSize = 16384;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- Game side ---
    bool Post(const MixerCommand& command);
    SoundData* TakeRetired();
    std::uint8_t PlayingMask(int slot) const;
    std::uint32_t AppliedSeq(int slot) const;

    // --- Mixing side ---
    void ApplyCommands();
    // Mixes `frames` stereo frames of 16-bit output (applies pending commands first).
    void Mix(std::int16_t* out, int frames);

  private:
    struct Voice {
        bool active = false;
        std::size_t position = 0;  // frames, for decoded sounds
    };
    struct Slot {
        SoundData* data = nullptr;
        float gain = 1.0f;
        int loopMs = -1;  // below 0: no loop
        std::array<Voice, kBuffersPerSound> voices{};
        int nextVoice = 0;
        bool listed = false;  // in the active list
        bool touched = false;
        std::uint8_t mask = 0;
        std::uint32_t seq = 0;
    };

    void Apply(const MixerCommand& c);
    void Retire(SoundData* data);
    void Activate(int slot);
    void Touch(int slot);
    void MixBlock(float* accum, int frames);
    bool MixVoice(Slot& slot, int voiceIndex, float* accum, int frames);

    std::vector<Slot> slots_;
    std::vector<int> active_;
    std::vector<int> touched_;
    SpscRing<MixerCommand, kQueueSize> commands_;
    SpscRing<SoundData*, kQueueSize> retired_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> playing_;
    std::unique_ptr<std::atomic<std::uint32_t>[]> applied_;
    std::vector<float> accum_;
    std::vector<float> scratch_;
};

// The game side of sound: handles, loading, and commands to the mixer.
class AudioEngine {
  public:
    // threaded: a device thread calls mixer().Mix(); otherwise the owner pumps it.
    explicit AudioEngine(bool threaded);
    ~AudioEngine();

    Mixer& mixer() { return mixer_; }

    int Load(std::vector<std::uint8_t> bytes);  // handle, or -1
    int Play(int handle);
    int Stop(int handle);
    int IsPlaying(int handle);
    int SetVolume(int volume, int handle);
    int SetLoopPosition(int milliseconds, int handle);
    int Delete(int handle);
    void DeleteAll();
    int LiveCount() const { return static_cast<int>(slotOf_.size()); }

    // Unthreaded use: mixes the next frames (into `out` when given).
    void Pump(int frames, std::vector<std::int16_t>* out);

  private:
    int SlotOf(int handle) const;
    void Send(MixerCommand c);
    void Reclaim();

    Mixer mixer_;
    bool threaded_;
    std::unordered_map<int, int> slotOf_;
    std::vector<int> freeSlots_;
    std::vector<std::uint32_t> seqIssued_;
    std::vector<std::uint8_t> lastWasPlay_;
    int nextHandle_ = 1;
};

}  // namespace mf
