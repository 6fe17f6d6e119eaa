// What every picture, sound and data-file routine works with: the renderer, the audio, the data
// files and the run's random numbers, the shared line buffer of the tagged readers, the blend
// state last set, the sound-effect table and the music bank. The layers above hand this down
// instead of the whole game.
#pragma once

#include "media/graphics.h"
#include "media/sound.h"
#include "media/tagged_file.h"

namespace mf {

class Renderer;
class Audio;
class DataFiles;
class RandomSource;

struct Media {
    Media(Renderer& r, Audio& a, DataFiles& f, RandomSource& rng)
        : renderer(r), audio(a), files(f), random(rng) {}
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    Renderer& renderer;
    Audio& audio;
    DataFiles& files;
    RandomSource& random;
    LineBuffer line;
    BlendState blend;
    SoundEffectTable sounds;
    MusicBank music;
};

}  // namespace mf
