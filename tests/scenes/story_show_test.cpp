/*
 * Tests the story-show scene, which runs a script of timed commands loaded from data\storyShow.
 * Command builds one block, and Script writes the blocks as s.txt after optional header lines.
 * Enter names that script as pending and switches to the scene, which loads it. Update polls input
 * and then runs UpdateStoryShow once per frame, so keys written into the scripted input reach the
 * scene on the next update. The tests cover run order, picture tweens, skip and script scene
 * changes, music, sound and field commands, capacity limits, a missing script and cleanup on
 * leaving.
 */
#include "scenes/story_show.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// One command block: the tag and its six lines.
std::vector<std::string> Command(int time, int number, std::string a1 = "", std::string a2 = "",
                                 std::string a3 = "", std::string a4 = "") {
    // Empty arguments still become lines, so every block is seven lines long whatever the command.
    return {"#NEW_STORYSHOWSCRIPT",
            "TIME = " + std::to_string(time),
            "COMMAND = " + std::to_string(number),
            a1,
            a2,
            a3,
            a4};
}

class StoryShowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two animation sheets for picture commands, each a 16x8 PNG with its #DATA description.
        for (const char* name : {"pic", "other"}) {
            test::WriteFile(game.root(), std::string("data\\graphic\\animation\\") + name + ".txt",
                            test::CrLf({"#DATA", "2", "2", "1", "8", "8", "5", "1"}));
            test::WritePng(game.root(), std::string("data\\graphic\\animation\\") + name + ".png",
                           16, 8);
        }
    }
    void Script(const std::vector<std::vector<std::string>>& blocks,
                std::vector<std::string> head = {}) {
        // Header lines come first, then every block in order.
        for (const auto& b : blocks) head.insert(head.end(), b.begin(), b.end());
        test::WriteFile(game.root(), "data\\storyShow\\s.txt", test::CrLf(head));
    }
    // Enters the story show the way the scene switch does.
    void Enter() {
        SetName(game->pendingStoryScript, "s");
        SwitchScene(*game, kSceneStoryShow);
    }
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            UpdateInput(game->platform, game->input);
            UpdateStoryShow(*game, game->story);
        }
    }
    test::TestGame game;
    StoryShow& story() { return game->story; }
};

TEST_F(StoryShowTest, CommandsRunInTimeOrderAndEqualTimesInFileOrder) {
    // Times 5, 0, 1, 5, 3 with cues 50, 10, 20, 60, 30. The loaded list must be sorted by time,
    // with the two time-5 blocks kept in file order.
    Script({Command(5, 400, "50"), Command(0, 400, "10"), Command(1, 400, "20"),
            Command(5, 400, "60"), Command(3, 400, "30")});
    Enter();
    std::vector<int> order;
    for (const StoryCommand& c : story().commands) order.push_back(c.cue.value);
    EXPECT_EQ(order, (std::vector<int>{10, 20, 30, 50, 60}));
    Update();  // frame 1: both the time-0 and the time-1 command run
    EXPECT_EQ(story().frame, 1u);
    // Two of the five have run and been removed.
    EXPECT_EQ(story().commands.size(), 3u);
    EXPECT_EQ(game->field.flashLevel, 20 - 1);  // the later 20 won, then one step of decay
    // Frames 2 to 5 run the remaining three.
    Update(4);
    EXPECT_TRUE(story().commands.empty());
}

TEST_F(StoryShowTest, APictureGlidesTurnsAndScalesAlongItsTween) {
    // A 60-frame picture from (100,100), heading 0, fourth value 1, to (400,100), heading pi,
    // fourth value 2.
    Script({Command(1, 1, "pic", "60", "100,100,0,1", "400,100,3.14159,2")});
    Enter();
    Update(1);  // the command runs and adds the picture
    ASSERT_EQ(story().pictures.size(), 1u);
    // Halfway through, at 30 of 60 frames, the pose is x 250, heading pi/2 and fourth value 1.5.
    Update(30);
    const Pose& at = story().pictures.front().tween.current;
    EXPECT_FLOAT_EQ(at.x, 250.0f);
    EXPECT_FLOAT_EQ(at.heading, 3.14159f / 2);
    EXPECT_FLOAT_EQ(at.speed, 1.5f);
    game.platform->draws.clear();
    DrawStoryShow(*game, game->story);
    bool drawn = false;
    for (const DrawCall& d : game.platform->draws) {
        // The picture is found by its rotated draw at x 250, and it is drawn at scale 1.5.
        if (d.kind == DrawKind::Rotated && d.x == 250.0f) {
            drawn = true;
            EXPECT_DOUBLE_EQ(d.scale, 1.5);
        }
    }
    EXPECT_TRUE(drawn);
    Update(30);  // its 60th update: drawn once more at the end pose
    ASSERT_EQ(story().pictures.size(), 1u);
    EXPECT_EQ(story().pictures.front().tween.current.x, 400.0f);
    // One update past the end removes it.
    Update(1);
    EXPECT_TRUE(story().pictures.empty());
}

TEST_F(StoryShowTest, EscapeSkipsToTheLastNamedSceneWhileTheScriptGoesToTheFirstToRun) {
    Script({Command(50, 500, "40"), Command(100, 500, "1")});
    Enter();
    EXPECT_EQ(story().skipScene, 1);  // the last 500 in the file
    // Frame 50 runs the time-50 block, whose argument is 40.
    Update(50);
    EXPECT_EQ(game->request.next, 40);  // the script's own flow: the first to run
    // Escape released before any 500 has run goes to the skip scene.
    Script({Command(100, 500, "1")});
    Enter();
    // Holding Escape alone leaves the request unchanged; only the release on the next update acts.
    game.platform->scriptedInput().keys[kKeyEscape] = 1;
    Update(1);
    EXPECT_EQ(game->request.next, 0);
    game.platform->scriptedInput().keys[kKeyEscape] = 0;
    Update(1);
    EXPECT_EQ(game->request.next, 1);
}

TEST_F(StoryShowTest, MusicSoundsLayersAndDust) {
    // Fake assets: one BGM track, one sound effect and one layer image for the field.
    game.platform->FakeSound("data\\audio\\bgm\\tune.ogg");
    game.platform->FakeSound("data\\audio\\se\\wind.wav");
    game.platform->FakeImage("data\\graphic\\plain\\sky.png", 8, 8);
    test::WriteFile(game.root(), "data\\gameDetail\\field\\marsh.txt",
                    test::CrLf({"#LAYER_DATA", "0", "2", "sky", "1", "0", "0"}));
    // In the header, the first #USE_BGM block names only slot 9, and the second puts tune in slot
    // 2. Among the commands, 411 is given twice, once for layer 2 and once for layer 9. 461 holds
    // wind for 4 frames, 310 fades over 0 frames, and 9999 is an unknown number.
    Script({Command(1, 300, "SLOT = 2"), Command(2, 411, "bottom", "2", "0.25"),
            Command(2, 410, "top", "2", "1.0"), Command(2, 410, "sideways", "2", "1.0"),
            Command(2, 411, "bottom", "9", "1.0"), Command(3, 461, "wind", "4"),
            Command(3, 450, "300,200,0,0", "1.0"), Command(10, 310, "0"), Command(12, 9999, "?")},
           {"#USE_BGM", "SLOT = 9", "#USE_BGM", "2", "tune", "#USE_FIELD", "marsh"});
    Enter();
    EXPECT_TRUE(game->music.tracks[2].loaded);
    // Slot 9 folded by 8 is slot 1, and it is expected to stay unloaded.
    EXPECT_FALSE(game->music.tracks[9 % 8].loaded);
    // By frame 2, the 300 has made slot 2 current and the first 411 has set layer 2's phase speed.
    // The later 411 naming layer 9 must not change it.
    Update(2);
    EXPECT_EQ(game->music.current, 2);
    EXPECT_FLOAT_EQ(game->field.back[2].phaseSpeed, 0.25f);
    Update(1);
    // Frame 3 runs the 450, which adds 30 particles, and the 461, which starts wind.
    EXPECT_EQ(game->effects.particles.size(), 30u);
    const auto wind = game->sounds.effects[0].handle;
    EXPECT_EQ(game.platform->IsSoundPlaying(wind), 1);
    game.platform->SetSoundPlaying(wind, false);  // it ended: the hold plays it again
    Update(1);
    EXPECT_EQ(game.platform->IsSoundPlaying(wind), 1);
    Update(6);  // by frame 10 the 310 with 0 frames fades at 255 per frame
    EXPECT_EQ(game->music.current, -1);
    Update(2);
    EXPECT_TRUE(story().commands.empty());  // the hold ended after 4 frames; 9999 had no routine
}

TEST_F(StoryShowTest, TooManyBlocksOrPicturesAreIgnoredSafely) {
    std::vector<std::vector<std::string>> blocks;
    // From 1100 blocks, the loaded list is expected capped at 1024.
    for (int i = 0; i < 1100; ++i) blocks.push_back(Command(1, 400, std::to_string(i)));
    Script(blocks);
    Enter();
    EXPECT_EQ(story().commands.size(), 1024u);

    blocks.clear();
    // Three hundred distinct pictures, all at time 1, of which at most 256 are expected on screen
    // at once.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "a" + std::to_string(i);
        test::WriteFile(game.root(), "data\\graphic\\animation\\" + name + ".txt",
                        test::CrLf({"#DATA", "1", "1", "1", "4", "4", "1", "1"}));
        game.platform->FakeImage("data\\graphic\\animation\\" + name + ".png", 4, 4);
        blocks.push_back(Command(1, 1, name, "10", "0,0,0,1", "0,0,0,1"));
    }
    Script(blocks);
    Enter();
    Update(1);
    EXPECT_EQ(story().pictures.size(), 256u);
}

TEST_F(StoryShowTest, AMissingScriptShowsABlackScreenThatNeverEnds) {
    // No script file exists under this name.
    SetName(game->pendingStoryScript, "nothing");
    SwitchScene(*game, kSceneStoryShow);
    // The test counts ten frames with no scene request, plus a colour-0 rect first in the draw
    // log, as the black screen.
    Update(10);
    EXPECT_EQ(game->request.next, 0);
    game.platform->draws.clear();
    DrawStoryShow(*game, game->story);
    ASSERT_FALSE(game.platform->draws.empty());
    EXPECT_EQ(game.platform->draws[0].kind, DrawKind::Rect);
    EXPECT_EQ(game.platform->draws[0].colour, 0);
}

TEST_F(StoryShowTest, LeavingReleasesTheStoryAndItsField) {
    game.platform->FakeImage("data\\graphic\\plain\\sky.png", 8, 8);
    test::WriteFile(game.root(), "data\\gameDetail\\field\\marsh.txt",
                    test::CrLf({"#LAYER_DATA", "0", "0", "sky", "1", "0", "0"}));
    Script({Command(1, 1, "pic", "60", "0,0,0,1", "0,0,0,1")}, {"#USE_FIELD", "marsh"});
    Enter();
    Update(2);
    // Leaving must clear the pictures, the first animation slot and field layer 0.
    SwitchScene(*game, kSceneTitle);
    EXPECT_TRUE(story().pictures.empty());
    EXPECT_FALSE(story().animations[0].named);
    EXPECT_FALSE(game->field.back[0].used);
    EXPECT_STREQ(game->pendingStoryScript.text, "s");  // kept for the next entry
}

}  // namespace
}  // namespace mf
