#include "media/sound.h"

#include <cstring>
#include <string>

#include "media/tagged_file.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace mf {

int EffectiveVolume(const int* source) {
    if (source == nullptr) return 255;
    const int v = *source;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

bool LoadSoundEffect(Game& g, SoundEffect& effect, const char* name) {
    const std::string path = std::string("data\\audio\\se\\") + name + ".wav";
    effect.handle = g.platform.LoadSound(path.c_str(), 3, -1);
    effect.loaded = effect.handle != -1 ? 1 : 0;
    if (effect.loaded) {
        effect.named = 1;
        CopyName(effect.name, name);
    }
    return effect.loaded != 0;
}

void FreeSoundEffect(Game& g, SoundEffect& effect) {
    if (effect.loaded && effect.handle > 0) g.platform.DeleteSound(effect.handle);
    effect = SoundEffect{};
}

void PlaySoundEffect(Game& g, const SoundEffect& effect) {
    if (!effect.loaded) return;
    g.platform.SetSoundVolume(g.sounds.volume, effect.handle);
    g.platform.PlaySound(effect.handle, true);
}

SoundEffect* FindSoundEffect(Game& g, const char* name) {
    if (name == nullptr) return nullptr;
    for (SoundEffect& slot : g.sounds.effects) {
        if (!slot.loaded) {
            // The first free slot takes the new effect; the table stays packed from slot 0.
            return LoadSoundEffect(g, slot, name) ? &slot : nullptr;
        }
        if (std::strncmp(slot.name, name, sizeof slot.name) == 0) return &slot;
    }
    return nullptr;  // every slot holds another effect: nothing is overwritten
}

void FindSoundEffect(Game& g, SoundRef& ref, const char* name) {
    if (SoundEffect* e = FindSoundEffect(g, name)) {
        ref.effect = e;
        ref.valid = 1;
    }
}

void PlaySoundRef(Game& g, const SoundRef& ref) {
    if (ref.valid && ref.effect != nullptr) PlaySoundEffect(g, *ref.effect);
}

void ClearSoundEffects(Game& g) {
    for (SoundEffect& slot : g.sounds.effects) {
        if (slot.loaded && slot.handle > 0) g.platform.DeleteSound(slot.handle);
        slot = SoundEffect{};
    }
}

namespace {

void ResetTrack(Game& g, MusicTrack& track) {
    if (track.loaded && track.handle > 0) g.platform.DeleteSound(track.handle);
    track = MusicTrack{};
}

}  // namespace

bool LoadMusicTrack(Game& g, const char* name, MusicTrack& track) {
    ResetTrack(g, track);
    const std::string base = std::string("data\\audio\\bgm\\") + name;
    track.handle = g.platform.LoadSound((base + ".ogg").c_str(), 3, -1);
    track.loaded = track.handle != -1 ? 1 : 0;
    if (!track.loaded) return false;
    track.named = 1;
    CopyName(track.name, name);
    DataFile file(g.platform, g.line, base + ".txt");
    if (file.ok() && file.FindTagFromStart("#DATA")) track.loopStart = file.ReadInt();
    return true;
}

int PlayingMusicVolume(const MusicBank& bank, const MusicTrack& track) {
    const float share = static_cast<float>(bank.volume / 255.0);
    return TruncToInt(share * static_cast<float>(track.volume));
}

void StartMusicTrack(Game& g, MusicTrack& track) {
    if (!track.loaded) return;
    g.platform.SetSoundLoopPosition(track.loopStart, track.handle);
    g.platform.SetSoundVolume(PlayingMusicVolume(g.music, track), track.handle);
    g.platform.PlaySound(track.handle, true);
}

void PlayMusicTrack(Game& g, int index) {
    MusicBank& bank = g.music;
    if (bank.current >= 0 && bank.current < kMusicTracks) {
        g.platform.StopSound(bank.tracks[bank.current].handle);
    }
    bank.current = -1;
    if (index < 0 || index >= kMusicTracks) return;
    MusicTrack& track = bank.tracks[index];
    track.volume = 255;
    if (track.loaded) {
        StartMusicTrack(g, track);
        bank.current = index;
        bank.fadeMode = 0;
    }
}

void SetMusicTrackVolume(Game& g, MusicTrack& track, int volume) {
    track.volume = volume;
    g.platform.SetSoundVolume(PlayingMusicVolume(g.music, track), track.handle);
}

void ApplyMusicVolume(Game& g) {
    MusicBank& bank = g.music;
    if (bank.current >= 0 && bank.current < kMusicTracks) {
        MusicTrack& track = bank.tracks[bank.current];
        g.platform.SetSoundVolume(PlayingMusicVolume(bank, track), track.handle);
    }
}

void StartMusicFade(Game& g, int frames) {
    g.music.fadeSpeed = 255.0f / static_cast<float>(frames > 1 ? frames : 1);
    g.music.fadeAccumulator = 0.0f;
    g.music.fadeMode = 1;
}

void UpdateMusicFade(Game& g) {
    MusicBank& bank = g.music;
    if (bank.fadeMode == 0) return;
    if (bank.fadeSpeed >= 1.0f) {
        bank.fadeAccumulator = bank.fadeSpeed;
    } else {
        if (bank.fadeAccumulator >= 1.0f) bank.fadeAccumulator = 0.0f;
        bank.fadeAccumulator += bank.fadeSpeed;
    }
    if (bank.fadeAccumulator < 1.0f) return;
    if (bank.current < 0 || bank.current >= kMusicTracks) return;
    MusicTrack& track = bank.tracks[bank.current];
    if (!track.loaded) return;
    SetMusicTrackVolume(g, track, track.volume - TruncToInt(bank.fadeAccumulator));
    if (track.volume <= 0) {
        track.volume = 0;
        g.platform.StopSound(track.handle);
        bank.current = -1;
        bank.fadeMode = 0;
    }
}

void ClearMusicBank(Game& g) {
    MusicBank& bank = g.music;
    for (MusicTrack& track : bank.tracks) ResetTrack(g, track);
    bank.fadeSpeed = 1.0f;
    bank.fadeMode = 0;
    bank.fadeAccumulator = 0.0f;
    bank.current = -1;
}

}  // namespace mf
