// Sound effects (short WAV files at one global volume) and music (Ogg tracks in a bank of eight
// slots, one of them current, with a loop start and a per-track volume that a fade lowers).
#pragma once

#include <cstdint>

#include "shell/types.h"

namespace mf {

struct Game;

struct SoundEffect {
    std::uint8_t loaded = 0;
    std::uint8_t named = 0;
    char name[96] = {};
    int handle = 0;  // -1 after a failed load, 0 when cleared
};

constexpr int kSoundEffectSlots = 256;

struct SoundEffectTable {
    const int* volumeSource = nullptr;  // the seVolume setting
    int volume = 255;                   // effective volume 0-255
    SoundEffect effects[kSoundEffectSlots];
};

struct SoundRef {
    std::uint8_t valid = 0;
    SoundEffect* effect = nullptr;
};

struct MusicTrack {
    std::uint8_t loaded = 0;
    std::uint8_t named = 0;
    char name[96] = {};
    int handle = 0;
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

bool LoadSoundEffect(Game& g, SoundEffect& effect, const char* name);
void FreeSoundEffect(Game& g, SoundEffect& effect);
void PlaySoundEffect(Game& g, const SoundEffect& effect);
SoundEffect* FindSoundEffect(Game& g, const char* name);
void FindSoundEffect(Game& g, SoundRef& ref, const char* name);
void PlaySoundRef(Game& g, const SoundRef& ref);
void ClearSoundEffects(Game& g);

bool LoadMusicTrack(Game& g, const char* name, MusicTrack& track);
void StartMusicTrack(Game& g, MusicTrack& track);
void PlayMusicTrack(Game& g, int index);
void SetMusicTrackVolume(Game& g, MusicTrack& track, int volume);
int PlayingMusicVolume(const MusicBank& bank, const MusicTrack& track);
void ApplyMusicVolume(Game& g);
void StartMusicFade(Game& g, int frames);
void UpdateMusicFade(Game& g);
void ClearMusicBank(Game& g);

}  // namespace mf
