// Cues that the story show and the stage script share: music, the screen flash, the field's
// layers, dust and sound effects. A cue is bound once when its script is read (arguments
// parsed, layer and sound found) and run when its time comes.
#pragma once

#include <vector>

#include "core/types.h"

namespace mf {

struct Session;
struct FieldLayer;
struct SoundEffect;

struct StagingCue {
    int value = 0;           // a music track, fade frames or a flash level
    float realValue = 0.0f;  // a layer's phase or phase speed, an amount of dust
    Pose pose;               // where dust rises
    FieldLayer* layer = nullptr;
    SoundEffect* sound = nullptr;
};

// 300 play music, 310 fade it out, 400 flash, 410 / 411 a layer's phase / phase speed
// ("bottom" or "top", layer 0-4, value), 450 dust (pose, amount), 460 a sound effect.
bool IsStagingCue(int number);
std::vector<int> StagingCueNumbers();  // the numbers above, for the data checker
// How a script reads a number argument: the stage script from the start of the line, the story
// show like any value line (what follows the last "=").
enum class CueNumbers { kPlain, kKeyed };

// A layer index outside 0-4 or a group other than "bottom" or "top" binds no layer.
void BindStagingCue(Session& s, int number, const NameField* arguments, CueNumbers numbers,
                    StagingCue& cue);
void RunStagingCue(Session& s, int number, const StagingCue& cue);

}  // namespace mf
