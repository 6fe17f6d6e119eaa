/*
 * Tests the sound effect table and the music bank against the fake platform's sound store. Effects
 * are looked up by name, loaded once into the first free slot and played at the volume read
 * through a pointer into Settings. Music tracks read a loop start from a .txt description beside
 * their .ogg file. PlayMusicTrack, StartMusicFade and UpdateMusicFade then move the bank's current
 * track and fade mode. SetUp points both volume sources at the fixture's Settings, so a test
 * changes a volume by editing settings and recomputing with EffectiveVolume.
 */
#include "media/sound.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace mf {
namespace {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The effect volume of 200 is the value expected whenever an effect plays.
        settings.seVolume = 200;
        settings.bgmVolume = 255;
        game->sounds.volumeSource = &settings.seVolume;
        game->sounds.volume = EffectiveVolume(&settings.seVolume);
        game->music.volumeSource = &settings.bgmVolume;
        game->music.volume = 255;
    }
    void FakeEffect(const std::string& name) {
        game.platform->FakeSound("data\\audio\\se\\" + name + ".wav");
    }
    // Registers a fake .ogg and writes a description carrying only LOOP_START.
    void FakeTrack(const std::string& name, int loopStart) {
        game.platform->FakeSound("data\\audio\\bgm\\" + name + ".ogg");
        test::WriteFile(game.root(), "data\\audio\\bgm\\" + name + ".txt",
                        test::CrLf({"#DATA", "LOOP_START = " + std::to_string(loopStart)}));
    }
    int Volume(SoundHandle handle) { return game.platform->SoundVolume(handle); }
    test::TestGame game;
    Settings settings;
};

TEST_F(SoundTest, EffectsAreLoadedOnceAndPlayedAtTheTableVolume) {
    FakeEffect("glass000");
    SoundEffect* a = FindSoundEffect(*game, "glass000");
    ASSERT_NE(a, nullptr);
    // A second lookup returns the same slot, and the live sound count shows the sound was loaded
    // once.
    EXPECT_EQ(FindSoundEffect(*game, "glass000"), a);
    EXPECT_EQ(game.platform->LiveSoundCount(), 1);
    SoundRef ref;
    FindSoundEffect(*game, ref, "glass000");
    EXPECT_EQ(ref.effect, a);
    PlaySoundRef(*game, ref);
    EXPECT_EQ(Volume(a->handle), 200);
    EXPECT_EQ(game.platform->soundCalls.back().kind, SoundCallKind::Play);
}

TEST_F(SoundTest, AMissingEffectLeavesItsSlotForTheNextRequest) {
    SoundRef ref;
    FindSoundEffect(*game, ref, "missing");
    EXPECT_FALSE(ref.valid);
    EXPECT_FALSE(game->sounds.effects[0].loaded);
    // A failed load leaves kSoundLoadFailed in the slot, yet the next new name still takes slot 0.
    EXPECT_EQ(game->sounds.effects[0].handle, kSoundLoadFailed);
    FakeEffect("paku001");
    EXPECT_EQ(FindSoundEffect(*game, "paku001"), &game->sounds.effects[0]);
    PlaySoundRef(*game, SoundRef{});  // an invalid reference plays nothing
}

TEST_F(SoundTest, AFullTableRefusesNewEffectsWithoutOverwriting) {
    for (int i = 0; i < kSoundEffectSlots; ++i) {
        FakeEffect("e" + std::to_string(i));
        ASSERT_NE(FindSoundEffect(*game, ("e" + std::to_string(i)).c_str()), nullptr);
    }
    FakeEffect("one_too_many");
    // With every slot used a new name gets nullptr. Slot 255 keeps its effect and earlier names
    // are still found.
    EXPECT_EQ(FindSoundEffect(*game, "one_too_many"), nullptr);
    EXPECT_STREQ(game->sounds.effects[255].name, "e255");
    EXPECT_EQ(FindSoundEffect(*game, "e17"), &game->sounds.effects[17]);
    ClearSoundEffects(*game);
    EXPECT_EQ(game.platform->LiveSoundCount(), 0);
}

TEST_F(SoundTest, MusicTracksReadTheirLoopStart) {
    FakeTrack("title000", 12345);
    MusicTrack& t = game->music.tracks[0];
    ASSERT_TRUE(LoadMusicTrack(*game, "title000", t));
    EXPECT_EQ(t.loopStart, 12345);
    PlayMusicTrack(*game, 0);
    EXPECT_EQ(game->music.current, 0);
    // Playing passes the loop start on to the platform as the loop position.
    EXPECT_EQ(game.platform->SoundLoopPosition(t.handle), 12345);
    EXPECT_EQ(game.platform->IsSoundPlaying(t.handle), 1);
    game.platform->FakeSound("data\\audio\\bgm\\plain.ogg");  // no description: loop start 0
    ASSERT_TRUE(LoadMusicTrack(*game, "plain", game->music.tracks[1]));
    EXPECT_EQ(game->music.tracks[1].loopStart, 0);
    EXPECT_FALSE(LoadMusicTrack(*game, "absent", game->music.tracks[2]));
    // Track 2 failed to load, so asking for it stops the old music and sets current to -1.
    PlayMusicTrack(*game, 2);  // stops the old music and leaves silence
    EXPECT_EQ(game->music.current, -1);
    EXPECT_EQ(game.platform->IsSoundPlaying(t.handle), 0);
    PlayMusicTrack(*game, 99);  // out of range: silence, nothing else
}

TEST_F(SoundTest, FadesStepByTheirSpeed) {
    struct Case {
        int frames;
        int firstVolume;  // after the first update
        int secondVolume;
        int stopsAfter;
    };
    const Case cases[] = {
        {60, 251, 247, 64},
        {510, 255, 254, 510},
        {180, 254, 253, 255},  // 1.41 per frame falls by 1: the fraction is dropped
        {0, 0, 0, 1},          // 255 per frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        FakeTrack("song", 0);
        ASSERT_TRUE(LoadMusicTrack(*game, "song", game->music.tracks[3]));
        PlayMusicTrack(*game, 3);
        const auto h = game->music.tracks[3].handle;
        StartMusicFade(*game, c.frames);
        int frames = 0;
        // Updates run until the fade stops the track and current becomes -1. The 2000-frame cap
        // only keeps a broken fade from looping forever.
        while (game->music.current != -1 && frames < 2000) {
            UpdateMusicFade(*game);
            ++frames;
            if (frames == 1) {
                EXPECT_EQ(Volume(h), c.firstVolume);
            }
            if (frames == 2 && game->music.current != -1) {
                EXPECT_EQ(Volume(h), c.secondVolume);
            }
        }
        EXPECT_EQ(frames, c.stopsAfter);
        EXPECT_EQ(game.platform->IsSoundPlaying(h), 0);
        // A finished fade also resets the fade mode to 0.
        EXPECT_EQ(game->music.fadeMode, 0);
        ClearMusicBank(*game);
    }
}

TEST_F(SoundTest, PlayingANewTrackCancelsTheFade) {
    FakeTrack("a", 0);
    FakeTrack("b", 0);
    LoadMusicTrack(*game, "a", game->music.tracks[0]);
    LoadMusicTrack(*game, "b", game->music.tracks[1]);
    PlayMusicTrack(*game, 0);
    StartMusicFade(*game, 60);
    for (int i = 0; i < 10; ++i) UpdateMusicFade(*game);
    // A new track stops the fade and starts at the full 255.
    PlayMusicTrack(*game, 1);
    EXPECT_EQ(game->music.fadeMode, 0);
    EXPECT_EQ(game->music.tracks[1].volume, 255);
    EXPECT_EQ(Volume(game->music.tracks[1].handle), 255);
}

TEST_F(SoundTest, TheMusicSettingScalesThePlayingVolume) {
    FakeTrack("a", 0);
    LoadMusicTrack(*game, "a", game->music.tracks[0]);
    PlayMusicTrack(*game, 0);
    const auto h = game->music.tracks[0].handle;
    settings.bgmVolume = 0;
    game->music.volume = EffectiveVolume(&settings.bgmVolume);
    // A setting of 0 mutes the playing track without stopping it.
    ApplyMusicVolume(*game);
    EXPECT_EQ(Volume(h), 0);
    EXPECT_EQ(game.platform->IsSoundPlaying(h), 1);  // silent, not stopped
    settings.bgmVolume = 128;
    game->music.volume = EffectiveVolume(&settings.bgmVolume);
    SetMusicTrackVolume(*game, game->music.tracks[0], 200);
    EXPECT_EQ(Volume(h), 100);  // trunc(float(128 / 255.0) * 200)
    // EffectiveVolume treats a null source as 255 and clamps other values to 0 through 255.
    EXPECT_EQ(EffectiveVolume(nullptr), 255);
    int huge = 300;
    EXPECT_EQ(EffectiveVolume(&huge), 255);
    int negative = -4;
    EXPECT_EQ(EffectiveVolume(&negative), 0);
}

}  // namespace
}  // namespace mf
