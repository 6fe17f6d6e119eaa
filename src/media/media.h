// What every picture, sound and data-file routine works with: the platform, the shared line
// buffer of the tagged readers, the blend state last set, the sound-effect table and the music
// bank. The layers above hand this down instead of the whole game.
#pragma once

#include "media/graphics.h"
#include "media/sound.h"
#include "media/tagged_file.h"

namespace mf {

class Platform;

struct Media {
    explicit Media(Platform& p) : platform(p) {}
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    Platform& platform;
    LineBuffer line;
    BlendState blend;
    SoundEffectTable sounds;
    MusicBank music;
};

}  // namespace mf
