/*
 * Binds and runs the staging cues shared by the story show and the stage script. A cue is handled
 * in two steps: BindStagingCue parses its arguments once into a StagingCue, looking up the field
 * layer or sound effect, and RunStagingCue later acts on that bound cue against the session's
 * music, field, effects and sound. Both switch on the same command numbers, which kStagingCues
 * lists for IsStagingCue and the data checker.
 */
#include "game/staging.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "combat/effects.h"
#include "game/session.h"
#include "media/field.h"
#include "media/sound.h"
#include "media/tagged_file.h"

namespace mf {

namespace {

const int kStagingCues[] = {300, 310, 400, 410, 411, 450, 460};

}  // namespace

// A linear search of the seven numbers; any other number, including the stage script's own
// commands, gives false.
bool IsStagingCue(int number) {
    return std::find(std::begin(kStagingCues), std::end(kStagingCues), number) !=
           std::end(kStagingCues);
}

std::vector<int> StagingCueNumbers() {
    return std::vector<int>(std::begin(kStagingCues), std::end(kStagingCues));
}

void BindStagingCue(Session& s, int number, const NameField* arguments, CueNumbers numbers,
                    StagingCue& cue) {
    const bool keyed = numbers == CueNumbers::kKeyed;
    // Keyed cues read the value after the last "=", plain ones read from the start of the text.
    auto whole = [keyed](const NameField& f) {
        return keyed ? IntValueOf(f.text) : ParseIntText(f.text);
    };
    auto real = [keyed](const NameField& f) {
        return keyed ? FloatValueOf(f.text) : ParseFloatText(f.text);
    };
    // Resetting first keeps no layer, sound or value from an earlier binding of the same cue.
    cue = StagingCue{};
    switch (number) {
        case 300:
        case 310:
        case 400:
            cue.value = whole(arguments[0]);
            break;
        case 410:
        case 411: {
            // The index is kept in value even when it is out of range, but then no layer is bound
            // and the cue does nothing when run.
            const int index = whole(arguments[1]);
            cue.value = index;
            cue.realValue = real(arguments[2]);
            if (index < 0 || index >= kFieldLayers) break;
            // The group must match exactly; any other text, such as "Bottom", leaves layer null.
            if (std::strcmp(arguments[0].text, "bottom") == 0) cue.layer = &s.field.back[index];
            if (std::strcmp(arguments[0].text, "top") == 0) cue.layer = &s.field.front[index];
            break;
        }
        case 450:
            ParseValueQuad(arguments[0], cue.pose);
            cue.realValue = real(arguments[1]);
            break;
        case 460:
            cue.sound = FindSoundEffect(s, arguments[0].text);
            break;
        default:
            break;
    }
}

void RunStagingCue(Session& s, int number, const StagingCue& cue) {
    switch (number) {
        case 300:
            PlayMusicTrack(s, cue.value);
            break;
        case 310:
            StartMusicFade(s, cue.value);
            break;
        case 400:
            s.field.flashLevel = cue.value;
            break;
        case 410:
            // Layer cues bound without a layer are skipped silently.
            if (cue.layer != nullptr) cue.layer->phase = cue.realValue;
            break;
        case 411:
            if (cue.layer != nullptr) cue.layer->phaseSpeed = cue.realValue;
            break;
        case 450:
            SpawnDust(s, s.effects, cue.pose.x, cue.pose.y, cue.realValue, 1.0f, 1.0f);
            break;
        case 460:
            // A sound that was found but did not load is skipped, as is one that was not found.
            if (cue.sound != nullptr && cue.sound->loaded) PlaySoundEffect(s, *cue.sound);
            break;
        default:
            break;
    }
}

}  // namespace mf
