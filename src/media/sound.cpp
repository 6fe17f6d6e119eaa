/*
 * Loads, plays and frees sound effects and music through the audio platform. Effects live in a
 * table of 256 slots that fills from slot 0 and is searched by name. Music lives in an eight-track
 * bank with one current index, and a playing track's loudness is the bank volume scaled by the
 * track's own volume. A fade runs when StartMusicFade is followed by one UpdateMusicFade call per
 * frame. The fade lowers the current track's volume until it reaches 0, then stops the track.
 */
#include "media/sound.h"

#include <cstring>
#include <string>

#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/audio.h"
#include "platform/data_files.h"

namespace mf {

int EffectiveVolume(const int* source) {
    if (source == nullptr) return 255;
    const int v = *source;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The slot's earlier handle is not deleted here. The name is kept only when the load succeeds.
bool LoadSoundEffect(Media& m, SoundEffect& effect, const char* name) {
    const std::string path = std::string("data\\audio\\se\\") + name + ".wav";
    effect.handle = m.audio.LoadSound(path.c_str());
    effect.loaded = effect.handle != kSoundLoadFailed;
    if (effect.loaded) {
        effect.named = true;
        CopyName(effect.name, name);
    }
    return effect.loaded;
}

void FreeSoundEffect(Media& m, SoundEffect& effect) {
    // Only a loaded slot with a positive handle number is deleted. The slot is reset either way.
    if (effect.loaded && Number(effect.handle) > 0) m.audio.DeleteSound(effect.handle);
    effect = SoundEffect{};
}

void PlaySoundEffect(Media& m, const SoundEffect& effect) {
    if (!effect.loaded) return;
    // The volume is set again before every play, so a change to the table's volume takes effect on
    // the next play.
    m.audio.SetSoundVolume(m.sounds.volume, effect.handle);
    m.audio.PlaySound(effect.handle, true);
}

// The search ends at the first unloaded slot. A slot emptied by FreeSoundEffect therefore receives
// the name, even if a later slot already holds it. A failed load leaves the slot unloaded, so a
// later call tries it again.
SoundEffect* FindSoundEffect(Media& m, const char* name) {
    if (name == nullptr) return nullptr;
    for (SoundEffect& slot : m.sounds.effects) {
        if (!slot.loaded) {
            // The first free slot takes the new effect; the table stays packed from slot 0.
            return LoadSoundEffect(m, slot, name) ? &slot : nullptr;
        }
        // The comparison is limited to the 96-byte name field.
        if (std::strncmp(slot.name, name, sizeof slot.name) == 0) return &slot;
    }
    return nullptr;  // every slot holds another effect: nothing is overwritten
}

// When nothing is found, the reference keeps its earlier effect and valid flag.
void FindSoundEffect(Media& m, SoundRef& ref, const char* name) {
    if (SoundEffect* e = FindSoundEffect(m, name)) {
        ref.effect = e;
        ref.valid = true;
    }
}

void PlaySoundRef(Media& m, const SoundRef& ref) {
    if (ref.valid && ref.effect != nullptr) PlaySoundEffect(m, *ref.effect);
}

void ClearSoundEffects(Media& m) {
    for (SoundEffect& slot : m.sounds.effects) {
        if (slot.loaded && Number(slot.handle) > 0) m.audio.DeleteSound(slot.handle);
        slot = SoundEffect{};
    }
}

namespace {

void ResetTrack(Media& m, MusicTrack& track) {
    if (track.loaded && Number(track.handle) > 0) m.audio.DeleteSound(track.handle);
    track = MusicTrack{};
}

}  // namespace

// The slot is emptied first, so a failed load leaves it empty rather than holding the old track.
bool LoadMusicTrack(Media& m, const char* name, MusicTrack& track) {
    ResetTrack(m, track);
    const std::string base = std::string("data\\audio\\bgm\\") + name;
    track.handle = m.audio.LoadSound((base + ".ogg").c_str());
    track.loaded = track.handle != kSoundLoadFailed;
    if (!track.loaded) return false;
    track.named = true;
    CopyName(track.name, name);
    DataFile file(m.files, m.line, base + ".txt");
    // The loop start is the first line after #DATA in the track's .txt file. Without that file or
    // tag it stays 0.
    if (file.ok() && file.FindTagFromStart("#DATA")) track.loopStart = file.ReadInt();
    return true;
}

int PlayingMusicVolume(const MusicBank& bank, const MusicTrack& track) {
    // Example: a bank volume of 51 and a track volume of 200 give 0.2 × 200 = 40.
    const float share = static_cast<float>(bank.volume / 255.0);
    return TruncToInt(share * static_cast<float>(track.volume));
}

void StartMusicTrack(Media& m, MusicTrack& track) {
    if (!track.loaded) return;
    // The loop position is set before each play, since a later load can change it.
    m.audio.SetSoundLoopPosition(track.loopStart, track.handle);
    m.audio.SetSoundVolume(PlayingMusicVolume(m.music, track), track.handle);
    m.audio.PlaySound(track.handle, true);
}

// Any current track stops even when the index is out of range, and then no track is current. A
// valid slot has its volume reset to 255 even if it is empty. Starting a loaded track cancels a
// fade.
void PlayMusicTrack(Media& m, int index) {
    MusicBank& bank = m.music;
    if (bank.current >= 0 && bank.current < kMusicTracks) {
        m.audio.StopSound(bank.tracks[bank.current].handle);
    }
    bank.current = -1;
    if (index < 0 || index >= kMusicTracks) return;
    MusicTrack& track = bank.tracks[index];
    track.volume = 255;
    if (track.loaded) {
        StartMusicTrack(m, track);
        bank.current = index;
        bank.fadeMode = 0;
    }
}

void SetMusicTrackVolume(Media& m, MusicTrack& track, int volume) {
    track.volume = volume;
    m.audio.SetSoundVolume(PlayingMusicVolume(m.music, track), track.handle);
}

void ApplyMusicVolume(Media& m) {
    MusicBank& bank = m.music;
    if (bank.current >= 0 && bank.current < kMusicTracks) {
        MusicTrack& track = bank.tracks[bank.current];
        m.audio.SetSoundVolume(PlayingMusicVolume(bank, track), track.handle);
    }
}

void StartMusicFade(Media& m, int frames) {
    // Example: 60 frames give 4.25 volume units per frame. A count below 1 is treated as 1.
    m.music.fadeSpeed = 255.0f / static_cast<float>(frames > 1 ? frames : 1);
    m.music.fadeAccumulator = 0.0f;
    m.music.fadeMode = 1;
}

void UpdateMusicFade(Media& m) {
    MusicBank& bank = m.music;
    if (bank.fadeMode == 0) return;
    // At a speed of at least 1, each update subtracts the truncated speed, so 4.25 takes 4 per
    // frame and 64 frames to reach 0. Below 1 the speed accumulates, so 0.5 takes 1 unit every
    // second frame.
    if (bank.fadeSpeed >= 1.0f) {
        bank.fadeAccumulator = bank.fadeSpeed;
    } else {
        if (bank.fadeAccumulator >= 1.0f) bank.fadeAccumulator = 0.0f;
        bank.fadeAccumulator += bank.fadeSpeed;
    }
    if (bank.fadeAccumulator < 1.0f) return;
    // With no valid current track, the fade stays on but changes nothing.
    if (bank.current < 0 || bank.current >= kMusicTracks) return;
    MusicTrack& track = bank.tracks[bank.current];
    if (!track.loaded) return;
    SetMusicTrackVolume(m, track, track.volume - TruncToInt(bank.fadeAccumulator));
    if (track.volume <= 0) {
        track.volume = 0;
        m.audio.StopSound(track.handle);
        bank.current = -1;
        bank.fadeMode = 0;
    }
}

// The bank volume and its source are kept. Only the tracks and the fade state are reset.
void ClearMusicBank(Media& m) {
    MusicBank& bank = m.music;
    for (MusicTrack& track : bank.tracks) ResetTrack(m, track);
    bank.fadeSpeed = 1.0f;
    bank.fadeMode = 0;
    bank.fadeAccumulator = 0.0f;
    bank.current = -1;
}

}  // namespace mf
