// Sound effects (WAV) and music (Ogg, streamed, looping from its loop position), mixed by our own
// mixer behind the audio device.
#pragma once

namespace mf {

// A loaded sound. A failed load gives kSoundLoadFailed; real handles are positive.
enum class SoundHandle : int {};
constexpr SoundHandle kSoundLoadFailed{-1};
// The number behind a handle, for a backend's own tables and for logs.
constexpr int Number(SoundHandle handle) { return static_cast<int>(handle); }

class Audio {
  public:
    virtual ~Audio() = default;

    virtual SoundHandle LoadSound(const char* path) = 0;  // a handle, or kSoundLoadFailed
    virtual int PlaySound(SoundHandle handle, bool restart) = 0;
    virtual int StopSound(SoundHandle handle) = 0;
    virtual int IsSoundPlaying(SoundHandle handle) = 0;  // 1 playing, 0 not, -1 bad handle
    virtual int SetSoundVolume(int volume, SoundHandle handle) = 0;  // 0-255
    virtual int SetSoundLoopPosition(int milliseconds, SoundHandle handle) = 0;
    virtual int DeleteSound(SoundHandle handle) = 0;
    virtual void DeleteAllSounds() = 0;
};

}  // namespace mf
