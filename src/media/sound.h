// Sound effects (short WAV files at one global volume) and music (Ogg tracks in a bank of eight
// slots, one of them current, with a loop start and a per-track volume that a fade lowers).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "platform/audio.h"

namespace mf {

struct Media;

struct SoundEffect {
    bool loaded = false;
    bool named = false;
    char name[96] = {};
    SoundHandle handle{};  // kSoundLoadFailed after a failed load, 0 when cleared
};

constexpr int kSoundEffectSlots = 256;

struct SoundEffectTable {
    const int* volumeSource = nullptr;  // the seVolume setting
    int volume = 255;                   // effective volume 0-255
    SoundEffect effects[kSoundEffectSlots];
};

struct SoundRef {
    bool valid = false;
    SoundEffect* effect = nullptr;
};

struct MusicTrack {
    bool loaded = false;
    bool named = false;
    char name[96] = {};
    SoundHandle handle{};
    int loopStart = 0;  // milliseconds; a negative value plays the track once
    int volume = 255;
};

constexpr int kMusicTracks = 8;

struct MusicBank {
    const int* volumeSource = nullptr;  // the bgmVolume setting
    int volume = 255;
    MusicTrack tracks[kMusicTracks];
    int fadeMode = 0;  // 1 fading out
    int current = -1;
    float fadeSpeed = 1.0f;
    float fadeAccumulator = 0.0f;
};

// The effective volume of a setting: clamped to 0..255, 255 without a source.
int EffectiveVolume(const int* source);

bool LoadSoundEffect(Media& m, SoundEffect& effect, const char* name);
void FreeSoundEffect(Media& m, SoundEffect& effect);
void PlaySoundEffect(Media& m, const SoundEffect& effect);
SoundEffect* FindSoundEffect(Media& m, const char* name);
void FindSoundEffect(Media& m, SoundRef& ref, const char* name);
void PlaySoundRef(Media& m, const SoundRef& ref);
void ClearSoundEffects(Media& m);

bool LoadMusicTrack(Media& m, const char* name, MusicTrack& track);
void StartMusicTrack(Media& m, MusicTrack& track);
void PlayMusicTrack(Media& m, int index);
void SetMusicTrackVolume(Media& m, MusicTrack& track, int volume);
int PlayingMusicVolume(const MusicBank& bank, const MusicTrack& track);
void ApplyMusicVolume(Media& m);
void StartMusicFade(Media& m, int frames);
void UpdateMusicFade(Media& m);
void ClearMusicBank(Media& m);

}  // namespace mf
