/*
 * Plays a story script frame by frame. LoadStoryScript reads the file, loads the music tracks and
 * field it names, binds each command block to a routine through RoutineFor and runs that routine's
 * phase 1 once. UpdateStoryShow then runs phase 2 of every command whose time has come, ages the
 * gliding pictures and advances the field, dust and music fades. DrawStoryShow paints black, the
 * field's back layers, the pictures, the dust and then the front layers. SortStoryCommands has to
 * be called between loading and the first update, because the update stops at the first command
 * that is still in the future.
 */
#include "scenes/story_show.h"

#include <cstring>
#include <string>

#include "combat/effects.h"
#include "core/routine_table.h"
#include "game/session.h"
#include "game/staging.h"
#include "media/field.h"
#include "media/sound.h"
#include "media/tagged_file.h"
#include "platform/audio.h"
#include "platform/data_files.h"
#include "platform/renderer.h"

namespace mf {

namespace {

int IntArgument(const StoryCommand& c, int index) { return IntValueOf(c.arguments[index].text); }

// The story's animation of that name, loaded into the first free slot on first use.
Animation* FindStoryAnimation(Session& g, StoryShow& s, const char* name) {
    // Looks for an earlier use of this name first, so two commands that show the same picture
    // share one slot and one load.
    for (Animation& a : s.animations) {
        if (a.named && std::strncmp(a.name, name, sizeof a.name) == 0)
            return a.loaded ? &a : nullptr;
    }
    // Otherwise takes the first slot that is neither named nor loaded. Once all 256 slots are
    // taken, every new name gets nullptr.
    for (Animation& a : s.animations) {
        if (!a.named && !a.loaded) {
            return LoadAnimation(g, name, a) == 0 ? &a : nullptr;
        }
    }
    return nullptr;  // more different pictures than a script may use
}

void ShowPicture(Session& g, StoryShow& s, StoryCommand& c, int phase) {
    if (phase == 1) {
        // Phase 1 resolves the animation and reads the arguments: argument 1 is the duration in
        // frames, and arguments 2 and 3 are the start and end poses.
        c.animation = FindStoryAnimation(g, s, c.arguments[0].text);
        c.intValue = IntArgument(c, 1);
        ParseValueQuad(c.arguments[2], c.poseA);
        ParseValueQuad(c.arguments[3], c.poseB);
        return;
    }
    if (c.animation == nullptr) return;
    StoryPicture p;
    p.player = AnimationPlayer{c.animation, 0, 0};
    p.tween.from = c.poseA;
    p.tween.to = c.poseB;
    p.tween.current = c.poseA;
    p.tween.step = 0;
    // A negative duration becomes 0. The update then marks the picture dead after its first step,
    // so it is drawn only once.
    p.tween.total = static_cast<std::uint32_t>(c.intValue < 0 ? 0 : c.intValue);
    s.pictures.push_back(p);
}

void ClearPictures(Session&, StoryShow& s, StoryCommand&, int phase) {
    if (phase == 2) s.pictures.clear();
}

// Music, the flash, field layers, dust and sounds: the cues the stage script knows too.
void Cue(Session& g, StoryShow&, StoryCommand& c, int phase) {
    if (phase == 1) {
        // Cue arguments are bound once at load, and each run only replays the bound cue.
        BindStagingCue(g, c.number, c.arguments, CueNumbers::kKeyed, c.cue);
    } else {
        RunStagingCue(g, c.number, c.cue);
    }
}

// A kept command: after load it runs on every update until it marks itself dead. It restarts the
// sound whenever it has stopped, for argument-1 updates. For example, with 120 the counter reaches
// 120 on the 120th run. A value of 0 or below still plays the sound once.
void HoldSound(Session& g, StoryShow&, StoryCommand& c, int phase) {
    if (phase == 1) {
        c.sound = FindSoundEffect(g, c.arguments[0].text);
        c.intValue = IntArgument(c, 1);
        c.counter = 0;
        c.keep = true;
        return;
    }
    if (c.sound == nullptr || !c.sound->loaded) {
        c.dead = true;
        return;
    }
    if (g.audio.IsSoundPlaying(c.sound->handle) == 0) PlaySoundEffect(g, *c.sound);
    c.counter += 1;
    if (c.counter >= c.intValue) c.dead = true;
}

void NextScene(Session& g, StoryShow& s, StoryCommand& c, int phase) {
    if (phase == 1) {
        // Storing the target at load time lets Escape skip to it from the first frame. When a
        // script has several of these commands, the last one in file order sets the skip target.
        c.intValue = IntArgument(c, 0);
        s.skipScene = c.intValue;
    } else {
        RequestScene(g, c.intValue);
    }
}

// The commands of a story file besides the staging cues; any other number does nothing.
constexpr NumberedRoutine<StoryRoutine> kStoryRoutines[] = {
    {1, &ShowPicture},
    {10, &ClearPictures},
    {461, &HoldSound},
    {500, &NextScene},
};

StoryRoutine RoutineFor(int number) {
    // Staging cue numbers are checked before the table, so a cue number never reaches the story
    // routines.
    if (IsStagingCue(number)) return &Cue;
    return RoutineOf<StoryRoutine>(kStoryRoutines, number);
}

}  // namespace

// Frees every animation slot, so the pointers held by old commands must not outlive this call.
// Commands and pictures are cleared in the same call.
void ResetStoryShow(Session& g, StoryShow& s) {
    s.commands.clear();
    s.pictures.clear();
    for (Animation& a : s.animations) {
        FreeAnimation(g, a);
        ResetAnimation(a);
    }
    s.frame = 0;
    s.skipScene = kSceneNone;
}

bool ReadStoryFile(Session& g, const char* name, StoryFile& out) {
    DataFile file(g.files, g.line, std::string("data\\storyShow\\") + name + ".txt");
    if (!file.NeedOpen()) return false;
    // Each pass finds the next music block, so repeated slots are overwritten in file order.
    while (file.FindTag("#USE_BGM")) {
        const int slot = file.ReadInt();
        if (slot < 0 || slot >= kMusicTracks) {
            // The next search starts after this line.
            file.Report("music slot " + std::to_string(slot) + " is outside 0.." +
                        std::to_string(kMusicTracks - 1) + " (the block is skipped)");
            continue;
        }
        file.ReadName(out.music[slot]);
    }
    if (file.FindTagFromStart("#USE_FIELD")) file.ReadName(out.fieldName);
    // The field search started from the beginning, and the command blocks are read from the
    // beginning as well.
    file.Rewind();
    int blocks = 0;
    while (static_cast<int>(out.commands.size()) < kStoryCommands &&
           file.FindTag("#NEW_STORYSHOWSCRIPT")) {
        ++blocks;
        StoryCommand c;
        c.used = true;
        // Each block holds its start frame, its command number and four names. An unknown number
        // is still stored: it just gets no routine.
        c.time = static_cast<std::uint32_t>(file.ReadInt());
        c.number = file.ReadInt();
        if (file.Reporting() && RoutineFor(c.number) == nullptr)
            file.Report("block " + std::to_string(blocks) + " has the unknown command " +
                        std::to_string(c.number));
        for (NameField& a : c.arguments) file.ReadName(a);
        out.commands.push_back(c);
    }
    // Blocks past the table are not read.
    if (file.Reporting() && static_cast<int>(out.commands.size()) == kStoryCommands &&
        file.FindTag("#NEW_STORYSHOWSCRIPT"))
        file.Report("has more than " + std::to_string(kStoryCommands) +
                    " command blocks (this one and those after it are not read)");
    return true;
}

void LoadStoryScript(Session& g, StoryShow& s, const char* name) {
    ResetStoryShow(g, s);
    StoryFile file;
    // Nothing to show when it cannot be read: a black screen that never ends by itself.
    if (!ReadStoryFile(g, name, file)) return;
    for (int i = 0; i < kMusicTracks; ++i) {
        if (file.music[i].isSet) LoadMusicTrack(g, file.music[i].text, g.music.tracks[i]);
    }
    LoadField(g, g.effects, file.fieldName, g.field);
    LoadWallGrid(g, g.walls, file.fieldName);
    for (StoryCommand& c : file.commands) {
        s.commands.push_back(c);
        StoryCommand& stored = s.commands.back();
        stored.routine = RoutineFor(stored.number);
        if (stored.routine != nullptr) stored.routine(g, s, stored, 1);
    }
}

void SortStoryCommands(StoryShow& s) {
    s.commands.sort([](const StoryCommand& a, const StoryCommand& b) { return a.time < b.time; });
}

void UpdateStoryShow(Session& g, StoryShow& s) {
    // The frame advances before commands are checked, so a command at time 0 or 1 runs on the very
    // first update.
    s.frame += 1;
    // Pictures marked dead on the previous update are removed only now, after they have been drawn
    // once more.
    s.pictures.remove_if([](const StoryPicture& p) { return p.dead; });
    for (StoryPicture& p : s.pictures) {
        StepPoseTween(p.tween);
        AdvanceAnimation(p.player);
        if (p.tween.step >= p.tween.total) p.dead = true;  // drawn once more at its end pose
    }
    for (StoryCommand& c : s.commands) {
        // Relies on time order: everything after the first future command is left for later
        // frames.
        if (c.time > s.frame) break;
        if (c.routine != nullptr) c.routine(g, s, c, 2);
        // Run commands are dropped unless they set keep. Kept ones, such as the held sound, run
        // again on each later update until they set dead.
        if (!c.keep) c.dead = true;
    }
    s.commands.remove_if([](const StoryCommand& c) { return c.dead; });
    UpdateFieldBackground(g.field);
    UpdateDust(g.effects);
    UpdateMusicFade(g);
    if (g.input.escCounter == -1) RequestScene(g, s.skipScene);
}

void DrawStoryShow(Session& g, StoryShow& s) {
    SetBlend(g, kBlendAlpha, 255);
    // Clears the screen to black before any layer is drawn, so a story with no field still starts
    // from black.
    g.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, 0, true);
    DrawFieldBackLayers(g, g.field);
    SetBlend(g, kBlendAlpha, 255);
    for (const StoryPicture& p : s.pictures) {
        const Pose& pose = p.tween.current;
        // The position is truncated to whole pixels. The pose's speed and heading are passed as
        // the rotated draw's scale and angle.
        g.renderer.DrawImageRotated(TruncToInt(pose.x), TruncToInt(pose.y), pose.speed,
                                    pose.heading, CurrentFrameHandle(p.player), true, false);
    }
    DrawDust(g, g.effects);
    // The front field layers come last, so they cover the pictures and the dust.
    DrawFieldFrontLayers(g, g.field);
}

}  // namespace mf
