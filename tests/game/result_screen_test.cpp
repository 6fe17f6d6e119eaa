/*
 * Tests the result screen that follows a stage: how the outcome is decided, how long each phase
 * lasts, which sounds play, when badges appear, what is drawn, and how the play is filed into the
 * record table. The fixture fakes every sound and picture the screen loads, writes small strip
 * descriptors, loads the screen and names the stage. Each test then calls Clear or Fail to decide
 * the outcome and steps frames with Update. UpdatesUntil returns the frames between two states, so
 * each expected count is the length of one phase. Plays and FindDraw inspect the sound and draw
 * calls recorded by the fake platform, and the FileResult tests use bare record tables without the
 * fixture.
 */
#include "game/result_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main_game.h"
#include "platform/renderer.h"
#include "testkit/testkit.h"
#include "ui/fade.h"

namespace mf {
namespace {

// The main game's state with its result screen loaded from small pictures and faked sounds;
// nothing else of the stage is set up. Tavik stands alive and no music plays.
class ResultScreenTest : public ::testing::Test {
  protected:
    // Every sound, strip and animation is registered before LoadResultScreen runs, so the load
    // finds each file it asks for.
    ResultScreenTest() {
        // The tests tie these to the screen: shot002 ticks while the score counts up, paku001
        // while the kills count up, and break003 plays once for each badge.
        for (const char* name : {"shot002", "paku001", "break003"})
            game.platform->FakeSound(std::string("data\\audio\\se\\") + name + ".wav");
        // The two jingles mark a clear or a fail; tune is loaded only by the test that checks the
        // quiet phase waits for music.
        for (const char* name : {"gameclear000", "gameover000", "tune"})
            game.platform->FakeSound(std::string("data\\audio\\bgm\\") + name + ".ogg");
        // Two cells: the tests expect logoCell 0 after a clear and 1 after a fail.
        Strip("resultLogo", 2);
        Strip("scoreCaption", 4);
        // Twelve cells per number strip; the panel test draws digits from these cells and uses
        // cell 11 as the mark placed after a gain.
        for (const char* name :
             {"num64_02", "num32_02", "num96_01", "num96_01g_vPress", "num32to24_03"})
            Strip(name, 12);
        // The picture is faked 32 pixels wide, so it holds four 8-pixel cells, the same layout
        // Strip would give four cells.
        test::WriteFile(game.root(), "data\\graphic\\animation\\newRecordLogo.txt",
                        test::CrLf({"#DATA", "4", "4", "1", "8", "8", "2", "1"}));
        game.platform->FakeImage("data\\graphic\\animation\\newRecordLogo.png", 32, 8);
        // The sequence is reset before loading, so the screen starts in kResultWaiting with a zero
        // count.
        ResetResultSequence(r());
        LoadResultScreen(*game, r());
        // The stage name and the play's name are both set, so the cleared-stage test can find its
        // filed record under "stage1_normal".
        SetName(mg().stage.name, "stage1_normal");
        CopyName(play().name, "stage1_normal");
        // Tavik is present and alive, so DecideOutcome keeps the stage in play until Fail marks
        // him dead.
        players().tavikPresent = true;
        players().tavikDead = false;
    }
    // Releases what LoadResultScreen and any LoadMusicTrack call in a test loaded into the shared
    // game.
    ~ResultScreenTest() override {
        ReleaseResultScreen(*game, r());
        ClearMusicBank(*game);
    }

    // Writes a one-row descriptor of 8x8 cells and fakes a picture to match; for example, 12 cells
    // give a 96x8 image.
    void Strip(const std::string& name, int cells) {
        test::WriteFile(
            game.root(), "data\\graphic\\div\\" + name + ".txt",
            test::CrLf({"#DATA", std::to_string(cells), std::to_string(cells), "1", "8", "8"}));
        game.platform->FakeImage("data\\graphic\\div\\" + name + ".png", 8 * cells, 8);
    }

    MainGameState& mg() { return game->mainGame; }
    ResultScreen& r() { return mg().result; }
    CurrentPlay& play() { return mg().play; }
    PlayerUnits& players() { return mg().units.players; }

    // With Tavik alive on entry, marking him dead is the one change that makes DecideOutcome
    // choose kFailed.
    void Fail() {
        players().tavikDead = true;
        DecideOutcome(*game, mg());
    }
    // No units are spawned in these tests, so the no-enemies rule clears at once. The decision
    // table shows this clear wins even when Tavik has fallen.
    void Clear() {
        mg().clearRule = kNoEnemiesLeft;
        DecideOutcome(*game, mg());
    }

    // One frame as the main game and the frame loop run it for the result screen.
    void Update() {
        // The same order the frame loop uses, so phase lengths match what a player sees.
        UpdateMusicFade(*game);
        UpdateResultScreen(*game, mg());
        UpdateFade(game->fade);
    }
    // Updates until the screen reaches the state; how many it took (-1 when it never did).
    int UpdatesUntil(int state, int limit = 5000) {
        // Counting starts at 1 and includes the update that reaches the state. Called again from
        // that state, it returns the length of the next phase alone, such as 180 and then 30.
        for (int n = 1; n <= limit; ++n) {
            Update();
            if (r().state == state) return n;
        }
        return -1;
    }
    // Counts Play calls only, matching by substring so a bare name like "gameclear000" matches the
    // full path.
    int Plays(const std::string& file) const {
        int n = 0;
        for (const SoundCall& c : game.platform->soundCalls)
            if (c.kind == SoundCallKind::Play && c.path.find(file) != std::string::npos) ++n;
        return n;
    }
    // Returns the first draw of that cell at exactly that position, or null; the expected
    // positions are whole pixels.
    const DrawCall* FindDraw(ImageHandle handle, float x, float y) const {
        for (const DrawCall& d : game.platform->draws)
            if (d.handle == handle && d.x == x && d.y == y) return &d;
        return nullptr;
    }

    test::TestGame game;
};

// Expected timeline after a clear: 180 quiet, 30 to the logo, 300 for the logo's entrance, 1 at
// rise start, 120 rising, 300 counting up, 300 holding, then the fade. One more update after the
// fade covers the screen sets the leave flag.
TEST_F(ResultScreenTest, AClearedStageRunsEveryPhaseOnTimeAndLeavesForItsWinStory) {
    play().score = 1234;
    play().killCount = 56;
    SetName(mg().stage.winStory, "afterTheReeds");
    test::WriteFile(game.root(), "data\\storyShow\\afterTheReeds.txt", test::CrLf({"#NOTHING"}));
    Clear();
    EXPECT_EQ(mg().outcome, kCleared);
    EXPECT_EQ(r().outcome, kCleared);

    EXPECT_EQ(UpdatesUntil(kResultClearedQuiet), 180);
    EXPECT_EQ(r().logoCell, 0);
    EXPECT_EQ(UpdatesUntil(kResultClearedLogo), 30);
    EXPECT_EQ(Plays("gameclear000"), 1);
    EXPECT_EQ(game->music.current, kClearJingleTrack);
    EXPECT_FLOAT_EQ(r().logoX, 512.0f);
    EXPECT_FLOAT_EQ(r().logoScale, 0.01f);
    // One quarter of 3.14159; the logo also starts at 0.01 scale and reaches 1.0 by the end of its
    // 300-frame entrance.
    EXPECT_FLOAT_EQ(r().logoAngle, 0.7853975f);
    EXPECT_EQ(UpdatesUntil(kResultRiseStart), 300);
    EXPECT_NEAR(r().logoScale, 1.0f, 1e-4f);
    EXPECT_EQ(UpdatesUntil(kResultRise), 1);
    EXPECT_EQ(UpdatesUntil(kResultCountUp), 120);
    // Reaching kResultCountUp takes 120 updates, but the logo has moved only 119 of its 120 steps
    // of the 206-pixel rise, giving about 179.72.
    EXPECT_NEAR(r().logoY, 384.0f - 206.0f * 119.0f / 120.0f, 1e-3f);
    EXPECT_EQ(UpdatesUntil(kResultHold), 300);
    EXPECT_EQ(r().shownScore, 1234);
    EXPECT_EQ(r().shownKills, 56);
    EXPECT_EQ(UpdatesUntil(kResultFadeOut), 300);
    EXPECT_EQ(game->fade.state, 1);
    EXPECT_EQ(game->fade.colour, 0);
    EXPECT_GT(UpdatesUntil(kResultLeave), 0);
    EXPECT_TRUE(IsFadeCovered(game->fade));
    // The leave flags are still clear on the frame the fade covers the screen; they are set by the
    // following update.
    EXPECT_FALSE(mg().leaveToStory);
    Update();
    EXPECT_TRUE(mg().leaveToStory);
    EXPECT_FALSE(mg().leaveToStageSelect);
    EXPECT_STREQ(game->pendingStoryScript.text, "afterTheReeds");
    // Reaching the leave state has already filed the play: best score, best kills and the clear
    // flag.
    const ScoreRecord* filed = FindRecord(game->records, "stage1_normal");
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(filed->bestScore, 1234u);
    EXPECT_EQ(filed->bestKills, 56u);
    EXPECT_EQ(filed->cleared, 1);
}

// Going to the story needs a clear, a non-empty story name, and a script file for that name.
// "lost" has no file, so that case goes to stage select.
TEST_F(ResultScreenTest, OnlyAClearedStageWithAWinStoryLeavesForTheStory) {
    struct Case {
        bool cleared;
        const char* story;
        bool toStory;
    };
    test::WriteFile(game.root(), "data\\storyShow\\tale.txt", test::CrLf({"#NOTHING"}));
    for (const Case& c : {Case{true, "tale", true}, Case{true, "", false},
                          Case{true, "lost", false},  // no script to tell
                          Case{false, "tale", false}, Case{false, "", false}}) {
        SCOPED_TRACE(std::string(c.cleared ? "cleared" : "failed") + " story '" + c.story + "'");
        // One fixture runs every case, so everything DecideOutcome and the sequence read is reset
        // each round.
        ResetResultSequence(r());
        mg().outcome = kInPlay;
        mg().leaveToStory = mg().leaveToStageSelect = false;
        players().tavikDead = false;
        mg().clearRule = kClearRuleNone;
        ClearName(mg().stage.winStory);
        // An empty case leaves the story name cleared rather than setting it from an empty string.
        if (c.story[0] != '\0') SetName(mg().stage.winStory, c.story);
        c.cleared ? Clear() : Fail();
        ASSERT_GT(UpdatesUntil(kResultLeave), 0);
        Update();
        EXPECT_EQ(mg().leaveToStory, c.toStory);
        EXPECT_EQ(mg().leaveToStageSelect, !c.toStory);
    }
}

// A fail uses logo cell 1, starting at scale 10 and angle 3.14159 and fading in over 300 frames.
// Only the logo is drawn at this point, with no shade or panel yet.
TEST_F(ResultScreenTest, AFailedStageShowsTheGameOverLogoFadingIn) {
    Fail();
    EXPECT_EQ(mg().outcome, kFailed);
    EXPECT_EQ(UpdatesUntil(kResultFailedQuiet), 180);
    EXPECT_EQ(r().logoCell, 1);
    EXPECT_EQ(UpdatesUntil(kResultFailedLogo), 30);
    EXPECT_EQ(Plays("gameover000"), 1);
    EXPECT_FLOAT_EQ(r().logoScale, 10.0f);
    EXPECT_FLOAT_EQ(r().logoAngle, 3.14159f);
    for (int i = 0; i < 150; ++i) Update();
    game.platform->draws.clear();
    DrawResultScreen(*game, mg());
    ASSERT_EQ(game.platform->draws.size(), 1u);
    const DrawCall& logo = game.platform->draws[0];
    EXPECT_EQ(logo.handle, r().logo.cells[1]);
    EXPECT_EQ(logo.kind, DrawKind::Rotated);
    // Halfway through, 150 of 300 frames give a blend of 150*255/300 = 127. The remaining 150
    // updates then reach rise start.
    EXPECT_EQ(logo.blendParam, 150 * 255 / 300);
    EXPECT_EQ(UpdatesUntil(kResultRiseStart), 150);
}

// The jingle waits for silence: a tune still playing holds the screen, however long.
TEST_F(ResultScreenTest, TheQuietPhaseWaitsWhileMusicPlays) {
    // The tune is loaded into track 0 but not played, so the music fade Clear starts has nothing
    // to wait for.
    LoadMusicTrack(*game, "tune", game->music.tracks[0]);
    Clear();
    EXPECT_EQ(game->music.fadeMode, 1);
    EXPECT_FLOAT_EQ(game->music.fadeSpeed, 1.4166666f);
    EXPECT_EQ(game->music.fadeAccumulator, 0.0f);
    ASSERT_EQ(UpdatesUntil(kResultClearedQuiet), 180);
    // Music started after the decision is not faded, so the quiet phase holds for all 1000
    // updates. Stopping it lets the jingle phase begin 30 updates later.
    PlayMusicTrack(*game, 0);  // started after the decision, and never fading
    for (int i = 0; i < 1000; ++i) Update();
    EXPECT_EQ(r().state, kResultClearedQuiet);
    PlayMusicTrack(*game, -1);  // silence
    EXPECT_EQ(UpdatesUntil(kResultClearedLogo), 30);
}

// Holding either control halves the rise (120 to 60, plus the one rise-start frame), the count-up
// (300 to 150) and the hold (300 to 150). Earlier phases keep their length, and the counts still
// reach their full values.
TEST_F(ResultScreenTest, HoldingTheButtonOrTheChargeKeyDoublesTheLaterPhases) {
    for (int control = 0; control < 2; ++control) {
        SCOPED_TRACE(control == 0 ? "left button" : "charge key");
        ResetResultSequence(r());
        mg().outcome = kInPlay;
        mg().leaveToStory = mg().leaveToStageSelect = false;
        // The previous round ended in a fade-out, so the fade is reset.
        game->fade = ScreenFade{};
        // Without this, the previous round's jingle would still play and hold the quiet phase.
        PlayMusicTrack(*game, -1);  // the last round's jingle
        play().score = 98765;
        play().killCount = 321;
        Clear();
        HoldCounter& held = control == 0 ? game->input.left : game->input.actionCounterA;
        held = 5;  // the logo's entrance keeps its pace
        ASSERT_EQ(UpdatesUntil(kResultRiseStart), 180 + 30 + 300);
        EXPECT_EQ(UpdatesUntil(kResultCountUp), 1 + 60);
        EXPECT_EQ(UpdatesUntil(kResultHold), 150);
        EXPECT_EQ(r().shownScore, 98765);
        EXPECT_EQ(r().shownKills, 321);
        EXPECT_EQ(UpdatesUntil(kResultFadeOut), 150);
        // Released so the next control starts from a zero counter.
        held = 0;
    }
}

// A badge needs a stored best above zero that the new value strictly exceeds. The outcome does not
// matter, and each badge plays break003 once.
TEST_F(ResultScreenTest, BadgesMarkBeatenBestsWhateverTheOutcomeButNeverOnAFirstPlay) {
    struct Case {
        int bestScore, score, bestKills, kills;
        bool cleared, scoreBadge, killsBadge;
    };
    const Case cases[] = {
        {1000, 1500, 0, 5, false, true, false},   // failing still earns it; no stored kills
        {0, 1500, 0, 20, true, false, false},     // a first play
        {1500, 1500, 20, 21, true, false, true},  // equal is not beaten
        {2000, 1999, 30, 10, true, false, false}, {1, 7, 1, 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bestScore) + " -> " + std::to_string(c.score));
        ResetResultSequence(r());
        mg().outcome = kInPlay;
        players().tavikDead = false;
        mg().clearRule = kClearRuleNone;
        // Cleared so break003 is counted only for this round.
        game.platform->soundCalls.clear();
        play().bestScore = c.bestScore;
        play().score = c.score;
        play().bestKills = c.bestKills;
        play().killCount = c.kills;
        c.cleared ? Clear() : Fail();
        ASSERT_GT(UpdatesUntil(kResultHold), 0);
        EXPECT_EQ(r().scoreBadgeSet, c.scoreBadge);
        EXPECT_EQ(r().killsBadgeSet, c.killsBadge);
        EXPECT_EQ(Plays("break003"), (c.scoreBadge ? 1 : 0) + (c.killsBadge ? 1 : 0));
    }
}

// A tick sounds on each update where the shown value grew. Over the 300-frame count-up this caps
// ticks at 300: a score of 100 ticks 100 times, a score of 3000 ticks 300 times.
TEST_F(ResultScreenTest, TicksSoundOnEveryUpdateThatShowsMore) {
    struct Case {
        int score, kills;
    };
    for (const Case& c : {Case{0, 0}, Case{100, 7}, Case{3000, 299}}) {
        SCOPED_TRACE(c.score);
        ResetResultSequence(r());
        mg().outcome = kInPlay;
        play().score = c.score;
        play().killCount = c.kills;
        Clear();
        ASSERT_GT(UpdatesUntil(kResultCountUp), 0);
        // Cleared after reaching the count-up, so only ticks from this phase are counted.
        game.platform->soundCalls.clear();
        int growing = 0;
        int previous = 0;
        while (r().state == kResultCountUp) {
            Update();
            if (r().shownScore > previous) ++growing;
            previous = r().shownScore;
        }
        EXPECT_EQ(Plays("shot002"), growing);
        EXPECT_EQ(Plays("shot002"), c.score > 300 ? 300 : c.score);
        EXPECT_EQ(Plays("paku001"), c.kills > 300 ? 300 : c.kills);
    }
}

TEST_F(ResultScreenTest, ThePanelShowsTheNumbersAndWhatEachRecordGained) {
    play().bestScore = 1000;
    play().score = 1500;
    play().bestKills = 40;
    play().killCount = 52;
    Fail();
    ASSERT_GT(UpdatesUntil(kResultHold), 0);
    game.platform->draws.clear();
    DrawResultScreen(*game, mg());
    const auto& digits = r().digits;
    // The score, ten digits ending at (676, 384); the previous best ending at (696, 448).
    EXPECT_NE(FindDraw(digits[kResultScoreDigits].cells[0], 676.0f, 384.0f), nullptr);
    // The score 1500 is right-aligned on a 32-pixel pitch: its hundreds digit 5 sits two steps
    // left of 676, and the tenth digit, nine steps left, is a leading 0.
    EXPECT_NE(FindDraw(digits[kResultScoreDigits].cells[5], 676.0f - 2 * 32, 384.0f), nullptr);
    EXPECT_NE(FindDraw(digits[kResultScoreDigits].cells[0], 676.0f - 9 * 32, 384.0f), nullptr);
    // The previous best, 1000, is on an 18-pixel pitch: its 1 is the fourth digit from the right,
    // three steps left of 696.
    EXPECT_NE(FindDraw(digits[kResultBestDigits].cells[1], 696.0f - 3 * 18, 448.0f), nullptr);
    // Kills 52 ending at (364, 495); the previous best 40 at (658, 512).
    EXPECT_NE(FindDraw(digits[kResultKillDigits].cells[2], 364.0f, 495.0f), nullptr);
    // Kills 52 on a 42-pixel pitch: the 2 ends at 364 and the 5 is one step left.
    EXPECT_NE(FindDraw(digits[kResultKillDigits].cells[5], 364.0f - 42, 495.0f), nullptr);
    EXPECT_NE(FindDraw(digits[kResultBestKillDigits].cells[4], 658.0f - 36, 512.0f), nullptr);
    // The gains: 500 before (636, 368)'s mark, 12 before (388, 605)'s.
    const auto& gain = digits[kResultGainDigits];
    // The gain 1500-1000 = 500 ends at 612 on a 16-pixel pitch, with its mark (cell 11) 24 pixels
    // further right. The kill gain 52-40 = 12 ends at 364 with its mark at 388.
    EXPECT_NE(FindDraw(gain.cells[5], 612.0f - 2 * 16, 368.0f), nullptr);
    EXPECT_NE(FindDraw(gain.cells[11], 636.0f, 368.0f), nullptr);
    EXPECT_NE(FindDraw(gain.cells[2], 364.0f, 605.0f), nullptr);
    EXPECT_NE(FindDraw(gain.cells[11], 388.0f, 605.0f), nullptr);
    // The darkened screen first, at half strength.
    const DrawCall& shade = game.platform->draws.front();
    EXPECT_EQ(shade.kind, DrawKind::Rect);
    EXPECT_EQ(shade.colour, 0x201010);
    EXPECT_EQ(shade.blendParam, 128);
}

// Before any decision the screen stays waiting: updates leave the count at zero and drawing
// records nothing.
TEST_F(ResultScreenTest, NothingIsDrawnOrCountedWhileTheStageIsInPlay) {
    for (int i = 0; i < 10; ++i) Update();
    DrawResultScreen(*game, mg());
    EXPECT_EQ(r().state, kResultWaiting);
    EXPECT_EQ(r().count, 0u);
    EXPECT_TRUE(game.platform->draws.empty());
}

// --- Deciding the stage ---------------------------------------------------------------------

TEST_F(ResultScreenTest, TheFailTestComesFirstAndAClearInTheSameFrameWins) {
    struct Case {
        const char* what;
        int failRule;
        bool tavikPresent, tavikDead, vorskPresent, vorskDown;
        int clearRule;
        bool enemy;
        int outcome;
    };
    const Case cases[] = {
        {"tavik stands", kTavikMustSurvive, true, false, true, true, kClearRuleNone, false,
         kInPlay},
        {"tavik fell", kTavikMustSurvive, true, true, true, false, kClearRuleNone, false, kFailed},
        {"tavik absent", kTavikMustSurvive, false, true, true, false, kClearRuleNone, false,
         kFailed},
        {"tavik fell with the last enemy", kTavikMustSurvive, true, true, true, false,
         kNoEnemiesLeft, false, kCleared},
        {"an enemy is left", kTavikMustSurvive, true, false, true, false, kNoEnemiesLeft, true,
         kInPlay},
        {"vorsk down", kVorskMustSurvive, false, true, true, true, kClearRuleNone, false, kFailed},
        {"vorsk absent", kVorskMustSurvive, false, true, false, false, kClearRuleNone, false,
         kFailed},
        {"vorsk flies on", kVorskMustSurvive, false, true, true, false, kNoEnemiesLeft, true,
         kInPlay},
        {"no boss ever came", kTavikMustSurvive, true, false, true, false, kAllBossesDefeated, true,
         kCleared},
        {"an unknown clear rule", kTavikMustSurvive, true, false, true, false, 7, false, kInPlay},
    };
    // Enemy definition 0 is refilled after ClearUnits in every case, and a unit of it is spawned
    // only where the case wants one left.
    UnitDef& enemy = mg().units.defs[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mg().outcome = kInPlay;
        ResetResultSequence(r());
        ClearUnits(*game, mg().units);
        enemy.loaded = true;
        enemy.kind = kUnitKindEnemy;
        enemy.baseLife = enemy.baseMaxLife = 10;
        if (c.enemy) SpawnUnit(*game, game->effects, mg().units, Pose{}, &enemy, 1);
        mg().failRule = c.failRule;
        mg().clearRule = c.clearRule;
        players().tavikPresent = c.tavikPresent;
        players().tavikDead = c.tavikDead;
        players().vorskPresent = c.vorskPresent;
        players().vorskDown = c.vorskDown;
        DecideOutcome(*game, mg());
        EXPECT_EQ(mg().outcome, c.outcome);
        EXPECT_EQ(r().outcome, c.outcome);
        // A decision sets the sequence total to 180, the length of the quiet phase; undecided
        // cases keep 0.
        EXPECT_EQ(r().total, c.outcome == kInPlay ? 0u : 180u);
    }
}

// Clear conditions met after a fail change nothing: the outcome stays kFailed. A count of 50 shows
// each Update advanced the sequence exactly once.
TEST_F(ResultScreenTest, ADecidedStageStaysDecided) {
    Fail();
    mg().clearRule = kNoEnemiesLeft;
    players().tavikDead = false;
    for (int i = 0; i < 50; ++i) {
        DecideOutcome(*game, mg());
        Update();
    }
    EXPECT_EQ(mg().outcome, kFailed);
    EXPECT_EQ(r().outcome, kFailed);
    EXPECT_EQ(r().count, 50u);
}

// --- Filing the play ------------------------------------------------------------------------

ScoreRecord Stored(const char* name, std::uint32_t score, std::uint32_t kills, bool cleared) {
    ScoreRecord r;
    r.used = 1;
    r.hasRecord = 1;
    SetName(r.name, name);
    r.bestScore = score;
    r.bestKills = kills;
    r.cleared = cleared ? 1 : 0;
    return r;
}

// A match is found by name, not slot: the record is put in slot 4. Best score and best kills each
// keep the larger value on their own, and a stored clear survives a later fail.
TEST(FileResult, MergesIntoTheRecordInUseOrTakesTheFirstFreeOne) {
    struct Case {
        const char* what;
        ScoreRecord before;
        int score, kills;
        bool cleared;
        std::uint32_t bestScore, bestKills;
        int clearedAfter;
    };
    const Case cases[] = {
        {"better score, worse kills", Stored("s", 1000, 50, false), 800, 70, false, 1000, 70, 0},
        {"first clear, nothing beaten", Stored("s", 1000, 50, false), 10, 1, true, 1000, 50, 1},
        {"a fail keeps the clear", Stored("s", 1000, 50, true), 2000, 60, false, 2000, 60, 1},
        {"both beaten", Stored("s", 5, 5, false), 6, 6, false, 6, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordTable t{};
        t[4] = c.before;
        FileResult(t, "s", c.score, c.kills, c.cleared);
        EXPECT_EQ(t[4].bestScore, c.bestScore);
        EXPECT_EQ(t[4].bestKills, c.bestKills);
        EXPECT_EQ(t[4].cleared, c.clearedAfter);
        EXPECT_EQ(t[0].used, 0);  // nothing else was touched
    }
}

// A record not in use is not matched even if its name agrees. The new play overwrites it whole, so
// 300 replaces 99999 instead of keeping the maximum.
TEST(FileResult, ANewStageTakesTheFirstRecordNotInUseWholeAndAFullTableFilesNothing) {
    RecordTable t{};
    t[0] = Stored("other", 9, 9, true);
    // A stale record of the same name that is not in use is neither matched nor half kept.
    t[1] = Stored("stage2_hard", 99999, 999, true);
    t[1].used = 0;
    t[1].hasRecord = 0;
    FileResult(t, "stage2_hard", 300, 12, false);
    EXPECT_EQ(t[1].used, 1);
    EXPECT_EQ(t[1].hasRecord, 1);
    EXPECT_STREQ(t[1].name.text, "stage2_hard");
    EXPECT_EQ(t[1].bestScore, 300u);
    EXPECT_EQ(t[1].bestKills, 12u);
    EXPECT_EQ(t[1].cleared, 0);
    EXPECT_EQ(t[0].bestScore, 9u);

    // With every slot in use and no name matching, the play is dropped and every record is left as
    // it was.
    RecordTable full{};
    for (ScoreRecord& r : full) r = Stored("x", 1, 1, false);
    const RecordTable before = full;
    FileResult(full, "stage1_easy", 500, 5, true);
    for (int i = 0; i < kRecordCount; ++i) EXPECT_EQ(full[i].bestScore, before[i].bestScore);
    EXPECT_EQ(FindRecord(full, "stage1_easy"), nullptr);

    RecordTable empty{};
    FileResult(empty, "", 500, 5, true);  // a play without a name has nowhere to go
    EXPECT_EQ(empty[0].used, 0);
}

// A stage whose file could not be read still has its name from the choice: its record is looked
// up and filed under the same name.
TEST_F(ResultScreenTest, APlayIsFiledUnderTheNameItsRecordWasLookedUpBy) {
    ClearName(mg().stage.name);
    mg().choice = StageChoice{};
    mg().choice.stageNumber = 2;
    mg().choice.difficulty = 3;
    game->records[0] = Stored("stage2_hard", 700, 30, false);
    LookUpPreviousRecord(*game, mg());
    EXPECT_STREQ(play().name, "stage2_hard");
    EXPECT_EQ(play().bestScore, 700);
    play().score = 900;
    play().killCount = 10;
    players().tavikPresent = true;
    Fail();
    FileResult(*game, mg());
    // 900 beats the stored 700, while 10 kills stay below 30. Slot 1 still unused shows no second
    // record was made.
    EXPECT_EQ(game->records[0].bestScore, 900u);
    EXPECT_EQ(game->records[0].bestKills, 30u);
    EXPECT_EQ(game->records[1].used, 0);
}

}  // namespace
}  // namespace mf
