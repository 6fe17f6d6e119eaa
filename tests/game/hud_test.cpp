/*
 * Checks what the main game's display draws and keeps: the score multiplier and its countdown, the
 * record lookup, rising score pop-ups, the ten-digit scores, the kill count, the fading of display
 * groups while vorsk stands in their band, the characters' panels, the meters, the weapon slots
 * and love points, and reloading the pictures. The fixture writes number strips and stretch meters
 * with fake images and enters "stage1_normal". Each test sets state, calls DrawHud, and reads the
 * fake platform's draw log. The helpers pick draws by image path, read a strip's cell from the
 * "#cell" suffix, and read a row of digits in order of x.
 */
#include "game/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/main_game.h"
#include "game/main_game_files.h"
#include "platform/renderer.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

using test::UnitFile;

// The main game entered on "stage1_normal" with both characters, vorsk at (600, 400) and tavik
// at (512, 384), clear of every band of the display. The display's strips are 8 x 8 cells; the
// meters' frames are 40 x 10 pictures named NAME_frame.
class HudTest : public ::testing::Test {
  protected:
    // The unit files, 16-cell strips, meters and one 256 x 96 panel back are all written before
    // Enter, so stage setup and the display's loading find them.
    HudTest() {
        const auto& root = game.root();
        test::WriteFile(root, "data\\gameDetail\\unit\\vorsk.txt", UnitFile(kUnitKindPlayer, 100));
        test::WriteFile(root, "data\\gameDetail\\unit\\tavik.txt", UnitFile(kUnitKindPlayer, 100));
        test::WriteFile(root, "data\\gameDetail\\unit\\tavik_dead.txt",
                        UnitFile(kUnitKindNoLifeBar, 1));
        for (const char* name : {"num32_02", "num24_02", "num16_03", "num64_01col", "num96_01",
                                 "num16_02", "mainGame_indicatorCaption", "mainGame_IncreaseRate",
                                 "mainGame_inventoryWeaponItemFrame", "itemMarks"}) {
            // Sixteen cells cover the digits 0 to 9 and every caption and mark index the tests
            // use, including item mark 7.
            Strip(name, 16);
        }
        for (const char* name : {"lifeMeter_yellow", "lifeMeter_red", "revivalMeter",
                                 "expMeter_tavik", "expMeter_vorsk", "weaponExpMeter_tavik",
                                 "weaponExpMeter_vorsk", "increaseRateMeter"}) {
            Meter(name);
        }
        game.platform->FakeImage("data\\graphic\\plain\\playerIndicatorSymbolBack.png", 256, 96);
        Enter();
    }

    // The strip's image is 8 x cells pixels wide and one cell high, so cell i is the 8 x 8 square
    // starting at x = 8 i.
    void Strip(const std::string& name, int cells) {
        test::WriteFile(
            game.root(), "data\\graphic\\div\\" + name + ".txt",
            test::CrLf({"#DATA", std::to_string(cells), std::to_string(cells), "1", "8", "8"}));
        game.platform->FakeImage("data\\graphic\\div\\" + name + ".png", 8 * cells, 8);
    }

    // Frame 40 x 10 with a 2-pixel margin all round, filling from the left.
    void Meter(const std::string& name) {
        // With the 2-pixel margins the inside of a 40-pixel frame is 36 wide; the bar widths the
        // tests expect (18 and 9) are fractions of those 36.
        test::WriteFile(
            game.root(), "data\\indicator\\stretchMeter\\" + name + ".txt",
            test::CrLf({"#DATA", name + "_frame", name + "_bar", "2", "2", "2", "2", "0"}));
        game.platform->FakeImage("data\\graphic\\plain\\" + name + "_frame.png", 40, 10);
        game.platform->FakeImage("data\\graphic\\plain\\" + name + "_bar.png", 4, 4);
    }

    // The stage name is set before FinishStageSetup. vorsk is then moved to (600, 400), which lies
    // outside every band, so no group starts out faded.
    void Enter() {
        StartMainGame(*game, mg());
        SetName(mg().stage.name, "stage1_normal");
        FinishStageSetup(*game, mg());
        PutVorsk(600.0f, 400.0f);
    }

    MainGameState& mg() { return game->mainGame; }
    CurrentPlay& play() { return mg().play; }
    HudState& hud() { return mg().hud; }
    PlayerUnits& players() { return mg().units.players; }
    Unit& vorsk() { return players().vorsk; }
    Unit* tavik() { return mg().units.live.Get(players().tavik); }

    void PutVorsk(float x, float y) {
        vorsk().pose.x = x;
        vorsk().pose.y = y;
    }

    // Points are awarded before the kill is counted. The award happens at (300, 400), so its
    // pop-up starts at x = 300, y = 392.
    void Kill(int points = 10) {
        Pose where;
        where.x = 300.0f;
        where.y = 400.0f;
        AwardScore(mg(), where, points);
        CountKill(mg());
    }
    void Frames(int n) {
        // One display update per frame: it ages pop-ups, runs the rate countdown and eases the
        // kill-count jump.
        for (int i = 0; i < n; ++i) UpdateScoreDisplay(mg());
    }

    // One frame's display, in the main game's order, the draw log holding only it.
    void DrawHud() {
        // The log is emptied first, so every helper below sees this frame's draws alone.
        game.platform->draws.clear();
        DrawScorePopups(*game, mg());
        DrawRateAndKills(*game, mg());
        DrawCharacterHud(*game, mg());
    }

    // The draws of a picture whose path contains `name` (a strip's cells end in "#cell").
    std::vector<DrawCall> Drawn(const std::string& name) {
        std::vector<DrawCall> out;
        for (const DrawCall& d : game.platform->draws) {
            if (game.platform->ImagePath(d.handle).find(name) != std::string::npos)
                out.push_back(d);
        }
        return out;
    }
    int Cell(const DrawCall& d) {
        const std::string path = game.platform->ImagePath(d.handle);
        // The cell is the number after the last '#', as in a path ending ".png#12".
        return std::stoi(path.substr(path.rfind('#') + 1));
    }
    std::vector<DrawCall> DrawnCell(const std::string& strip, int cell) {
        std::vector<DrawCall> out;
        for (const DrawCall& d : Drawn(strip + ".png#")) {
            if (Cell(d) == cell) out.push_back(d);
        }
        return out;
    }
    // The digits a strip drew on a row, read left to right.
    std::string Digits(const std::string& strip, float y) {
        std::vector<DrawCall> row;
        for (const DrawCall& d : Drawn(strip + ".png#")) {
            if (d.y == y) row.push_back(d);
        }
        // Sorted by x because strips draw the ones digit first, at the rightmost place.
        std::sort(row.begin(), row.end(),
                  [](const DrawCall& a, const DrawCall& b) { return a.x < b.x; });
        std::string out;
        // The cell index is the digit itself, so cell 3 reads as '3'.
        for (const DrawCall& d : row) out += static_cast<char>('0' + Cell(d));
        return out;
    }

    test::TestGame game;
};

// --- Score and increase rate ---------------------------------------------------------------

TEST_F(HudTest, KillsInQuickSuccessionMultiplyTheirPoints) {
    // Each kill is worth 10 and counts as made before the frame's display update; `gaps` are the
    // frames between one kill and the next.
    struct Case {
        const char* name;
        std::vector<int> gaps;
        std::vector<int> gains;
    };
    // After a kill the next one doubles within 240 frames (gap 239 yes, 240 no) and triples within
    // a further 210. The multiplier stops at 16, so kills 17 and 18 still gain 160.
    const Case cases[] = {
        {"the first kill scores once", {}, {10}},
        {"the next within 240 frames twice", {239}, {10, 20}},
        {"one frame late counts once again", {240}, {10, 10}},
        {"then three times within 210 frames", {239, 209}, {10, 20, 30}},
        {"a third kill 210 frames late is back at twice", {239, 210}, {10, 20, 20}},
        {"sixteen is the most",
         std::vector<int>(17, 1),
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 160, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCurrentPlay(play());
        hud().popups.clear();
        int score = 0;
        for (std::size_t i = 0; i < c.gains.size(); ++i) {
            // The gap is the number of display updates between one kill and the next.
            if (i > 0) Frames(c.gaps[i - 1]);
            Kill();
            score += c.gains[i];
            // The newest pop-up shows the multiplied gain, not the base 10.
            EXPECT_EQ(hud().popups.back().value, c.gains[i]) << "kill " << i + 1;
        }
        EXPECT_EQ(play().score, score);
        EXPECT_TRUE(play().scored);
        EXPECT_EQ(play().killCount, static_cast<int>(c.gains.size()));
    }
}

TEST_F(HudTest, TheRateFallsOneLevelEachTimeItsCountdownRunsOut) {
    // Sixteen back-to-back kills reach the top level, whose countdown is 30 frames.
    for (int i = 0; i < 16; ++i) Kill();  // the last one at level 16
    ASSERT_EQ(play().rateLevel, 16);
    EXPECT_EQ(play().rateCountdown, 30);
    Frames(29);  // the frame of the last kill and 28 more
    EXPECT_EQ(play().rateLevel, 16);
    // The 30th frame runs the countdown out and drops one level.
    Frames(1);
    EXPECT_EQ(play().rateLevel, 15);

    // From level 3 without kills: each level lasts its own countdown, down to level 1.
    ResetCurrentPlay(play());
    Kill();
    Kill();
    struct Step {
        int frames;
        int level;
        int reload;
    };
    // Level 3 holds for 210 frames, then level 2 reloads 240 and holds for them, then level 1
    // reloads 1 and never drops further, even after 500 more frames.
    const Step steps[] = {{209, 3, 210}, {1, 2, 240}, {239, 2, 240}, {1, 1, 1}, {500, 1, 1}};
    for (const Step& st : steps) {
        Frames(st.frames);
        EXPECT_EQ(play().rateLevel, st.level) << "after " << st.frames << " more frames";
        EXPECT_EQ(play().rateReload, st.reload);
    }
}

TEST_F(HudTest, LookingUpThePreviousRecordTakesTheFirstOfTheStagesName) {
    ResetRecords(game->records);
    auto put = [&](int i, const char* name, unsigned score, unsigned kills) {
        ScoreRecord& r = game->records[i];
        r.used = 1;
        r.hasRecord = 1;
        SetName(r.name, name);
        r.bestScore = score;
        r.bestKills = kills;
    };
    // Index 2 only begins with the stage's name, and index 7 matches but comes later, so index 5's
    // 500 and 42 are the ones expected.
    put(2, "stage1_normal_aloneTavik", 999, 9);
    put(5, "stage1_normal", 500, 42);
    put(7, "stage1_normal", 700, 70);

    struct Case {
        const char* stage;
        int hasRecord, bestScore, bestKills;
    };
    // A stage with no record gets zeros and hasRecord 0.
    const Case cases[] = {{"stage1_normal", 1, 500, 42}, {"stage1_hard", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Kill();  // leaves a score and a raised rate behind, which a new play forgets
        SetName(mg().stage.name, c.stage);
        ASSERT_TRUE(ParseStageName(c.stage, mg().choice));  // as the stage select chose it
        LookUpPreviousRecord(*game, mg());
        EXPECT_TRUE(play().isSet);
        EXPECT_STREQ(play().name, c.stage);
        EXPECT_EQ(play().hasRecord, c.hasRecord);
        EXPECT_EQ(play().bestScore, c.bestScore);
        EXPECT_EQ(play().bestKills, c.bestKills);
        EXPECT_EQ(play().score, 0);
        EXPECT_EQ(play().killCount, 0);
        EXPECT_EQ(play().rateLevel, 1);
        EXPECT_EQ(play().rateCountdown, 0);
        EXPECT_EQ(play().rateReload, 1);
    }
}

// --- Pop-ups -------------------------------------------------------------------------------

TEST_F(HudTest, PopupsRiseFadeAndLiveSixtyFrames) {
    Kill(25);
    Frames(1);
    Kill(10);  // worth 20 at level 2, a frame younger
    ASSERT_EQ(hud().popups.size(), 2u);
    // The pop-up starts 8 pixels above the kill at y = 400.
    EXPECT_FLOAT_EQ(hud().popups[0].pose.y, 392.0f);
    Frames(1);
    // A pop-up rises 8 x 0.88 pixels in one frame; the younger one has not moved yet.
    EXPECT_FLOAT_EQ(hud().popups[0].pose.y, 392.0f - 8.0f * 0.88f);
    EXPECT_FLOAT_EQ(hud().popups[1].pose.y, 392.0f);

    // Opaque for half its life, then fading.
    struct Case {
        int age;
        int alpha;
    };
    // The expected alphas fit (60 - age) / 30 x 255 with the fraction dropped: age 31 gives 29 /
    // 30 x 255 = 246.5, drawn as 246, and age 59 gives 8.5, drawn as 8.
    const Case cases[] = {{2, 255}, {30, 255}, {31, 246}, {59, 8}};
    for (const Case& c : cases) {
        // Enough updates are run to bring the older pop-up to the case's age, since the cases only
        // move forward.
        Frames(c.age - hud().popups[0].age);
        DrawHud();
        const std::vector<DrawCall> digits = Drawn("num16_02.png#");
        ASSERT_EQ(digits.size(), 4u);  // "25" and "20"
        EXPECT_EQ(digits[0].blendParam, c.alpha) << "age " << c.age;
        EXPECT_EQ(digits[0].blendMode, kBlendAlpha);
        EXPECT_EQ(Cell(digits[0]), 5);  // ones digit first, at the pop-up's place
        EXPECT_EQ(digits[0].x, 300.0f);
        // Digits are drawn at the pop-up's height cut to a whole number.
        EXPECT_EQ(digits[0].y, static_cast<float>(static_cast<int>(hud().popups[0].pose.y)));
        EXPECT_EQ(Cell(digits[1]), 2);
        // The tens digit sits 6 pixels left of the ones.
        EXPECT_EQ(digits[1].x, 294.0f);
    }
    Frames(1);  // the first is 60 frames old
    ASSERT_EQ(hud().popups.size(), 1u);
    EXPECT_EQ(hud().popups[0].value, 20);
    // The second pop-up, a frame younger, is gone one update later.
    Frames(1);
    EXPECT_TRUE(hud().popups.empty());
}

TEST_F(HudTest, OnceTheStageIsDecidedOnlyThePopupsAreDrawn) {
    Kill();
    // With the outcome decided, the two draws are the digits of the single 10-point pop-up and
    // nothing else.
    mg().outcome = kCleared;
    DrawHud();
    EXPECT_EQ(Drawn("num16_02.png#").size(), 2u);
    EXPECT_EQ(game.platform->draws.size(), 2u);
}

// --- Top of the screen ---------------------------------------------------------------------

TEST_F(HudTest, ScoresAreShownAsTenDigits) {
    play().score = 1234;
    play().bestScore = 987654321;
    DrawHud();
    // Ten digits each, with leading zeros: 1234 then 987654321 on the same row at y = 0.
    EXPECT_EQ(Digits("num32_02", 0.0f), "00000012340987654321");
    const std::vector<DrawCall> digits = Drawn("num32_02.png#");
    ASSERT_GE(digits.size(), 20u);
    EXPECT_EQ(digits[0].x, 350.0f);  // the score's last digit
    // Digits step 18 pixels leftward from the last one.
    EXPECT_EQ(digits[1].x, 332.0f);
    EXPECT_EQ(digits[10].x, 782.0f);  // the best score's
    EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionScore)[0].x, 110.0f);
    EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionBestScore)[0].x, 520.0f);
}

TEST_F(HudTest, TheRateMeterShowsOnlyAboveLevelOne) {
    DrawHud();
    // At level 1 there is no countdown meter, only the rate picture in cell 0.
    EXPECT_TRUE(Drawn("increaseRateMeter").empty());
    std::vector<DrawCall> rate = Drawn("mainGame_IncreaseRate.png#");
    ASSERT_EQ(rate.size(), 1u);
    EXPECT_EQ(Cell(rate[0]), 0);
    EXPECT_EQ(rate[0].x, 48.0f);
    EXPECT_EQ(rate[0].y, 32.0f);
    EXPECT_DOUBLE_EQ(rate[0].scale, 1.0);

    Kill();
    // After a kill the rate is at level 2, and half of its 240 frames have passed.
    Frames(120);  // half of level 2's 240 frames gone
    DrawHud();
    const std::vector<DrawCall> frame = Drawn("increaseRateMeter_frame");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].x, 12.0f);
    EXPECT_EQ(frame[0].y, 64.0f);
    const std::vector<DrawCall> bar = Drawn("increaseRateMeter_bar");
    ASSERT_EQ(bar.size(), 1u);
    // Half of the 36-pixel inside is 18.
    EXPECT_EQ(bar[0].x2 - static_cast<int>(bar[0].x), 18);  // half of the 36-pixel inside
    rate = Drawn("mainGame_IncreaseRate.png#");
    ASSERT_EQ(rate.size(), 1u);
    // Level 2 shows cell 1: the cell is the level less one.
    EXPECT_EQ(Cell(rate[0]), 1);
}

TEST_F(HudTest, TheKillCountJumpsApartOnEachKill) {
    // 11 becomes 12 on the kill, so two digits are drawn.
    play().killCount = 11;
    Kill();
    DrawHud();
    std::vector<DrawCall> digits = Drawn("num96_01.png#");
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0].x, 954.0f);  // 960 - 6
    // Just after a kill the digits stand 46 apart; 40 updates later they have settled to 960 and
    // 926, 34 apart.
    EXPECT_EQ(digits[1].x, 954.0f - 46.0f);
    Frames(40);
    DrawHud();
    digits = Drawn("num96_01.png#");
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0].x, 960.0f);
    EXPECT_EQ(digits[1].x, 926.0f);
    EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionKills)[0].x, 926.0f);
}

// --- Band fades ----------------------------------------------------------------------------

TEST_F(HudTest, AGroupFadesWhileACharacterStandsInItsBand) {
    PutVorsk(500.0f, 100.0f);
    // With vorsk at y = 100 in the top band, the score caption loses 32 a frame from 255 and stops
    // at 31.
    const int fading[] = {223, 191, 159, 127, 95, 63, 31, 31, 31};
    for (int alpha : fading) {
        DrawHud();
        const std::vector<DrawCall> score = DrawnCell("mainGame_indicatorCaption", kCaptionScore);
        ASSERT_EQ(score.size(), 1u);
        EXPECT_EQ(score[0].blendParam, alpha);
    }
    PutVorsk(600.0f, 400.0f);
    // Out of the band it gains 16 a frame from 31, reaching 31 + 16 x 14 = 255 on the 14th draw.
    for (int i = 1; i <= 14; ++i) {
        DrawHud();
        EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionScore)[0].blendParam,
                  std::min(31 + 16 * i, 255));
    }
    EXPECT_EQ(hud().bandAlpha[kHudScore], 255);
}

TEST_F(HudTest, EachBandFadesItsOwnGroups) {
    struct Case {
        const char* name;
        float x, y;
        bool vorskDown;
        std::set<int> faded;
    };
    // The top band reaches y = 128 and the left band x = 128, while the right band starts at x =
    // 896 and the bottom by y = 640. A corner lies in two bands at once.
    const Case cases[] = {
        {"top", 500, 100, false, {kHudScore, kHudRateAndKills}},
        {"top edge", 500, 128, false, {kHudScore, kHudRateAndKills}},
        {"left", 128, 400, false, {kHudTavikPanel}},
        {"beside the left band", 129, 400, false, {}},
        {"right", 896, 400, false, {kHudVorskPanel}},
        {"bottom", 500, 640, false, {kHudTavikRow, kHudVorskRow, kHudLove}},
        {"top-left corner", 0, 0, false, {kHudScore, kHudRateAndKills, kHudTavikPanel}},
        {"a downed vorsk hides nothing", 500, 100, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All groups restart at 255, so a single draw shows a faded group at 223, one 32 step
        // below.
        std::fill(std::begin(hud().bandAlpha), std::end(hud().bandAlpha), 255);
        PutVorsk(c.x, c.y);
        players().vorskDown = c.vorskDown;
        DrawHud();
        for (int g = 0; g < kHudGroups; ++g) {
            // A downed vorsk's panel and row are not drawn, so their alphas are not checked.
            const bool drawn = !(c.vorskDown && (g == kHudVorskPanel || g == kHudVorskRow));
            if (!drawn) continue;
            EXPECT_EQ(hud().bandAlpha[g], c.faded.count(g) ? 223 : 255) << "group " << g;
        }
    }
}

// --- Characters' panels --------------------------------------------------------------------

TEST_F(HudTest, PanelsFollowWhoIsStillInTheFight) {
    struct Case {
        const char* name;
        bool tavikDead, vorskPresent, vorskDown;
        bool tavikPanel, vorskPanel, revival;
    };
    // The revival meter appears only when vorsk is present and down while tavik lives; "tavik
    // alone" has vorsk absent and shows no revival.
    const Case cases[] = {
        {"both up", false, true, false, true, true, false},
        {"vorsk down", false, true, true, true, false, true},
        {"tavik dead", true, true, false, false, true, false},
        {"both out", true, true, true, false, false, false},
        {"tavik alone", false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players().tavikDead = c.tavikDead;
        players().vorskPresent = c.vorskPresent;
        players().vorskDown = c.vorskDown;
        // 300 of the 1200 revival frames, so the bar fills 36 x 300 / 1200 = 9 pixels.
        mg().characters.vorsk.revivalCounter = 300;
        DrawHud();
        int tavikBacks = 0;
        int vorskBacks = 0;
        for (const DrawCall& d : Drawn("playerIndicatorSymbolBack")) {
            // Each panel is recognised by where its back is drawn: tavik's at (-128, 672), vorsk's
            // at (896, 672).
            tavikBacks += d.x == -128.0f && d.y == 672.0f;
            vorskBacks += d.x == 896.0f && d.y == 672.0f;
        }
        EXPECT_EQ(tavikBacks, c.tavikPanel ? 1 : 0);
        EXPECT_EQ(vorskBacks, c.vorskPanel ? 1 : 0);
        EXPECT_EQ(Drawn("expMeter_tavik_frame").size(), c.tavikPanel ? 1u : 0u);
        EXPECT_EQ(Drawn("expMeter_vorsk_frame").size(), c.vorskPanel ? 1u : 0u);
        const std::vector<DrawCall> revival = Drawn("revivalMeter_frame");
        ASSERT_EQ(revival.size(), c.revival ? 1u : 0u);
        if (c.revival) {
            EXPECT_EQ(revival[0].x, 964.0f);  // 1004 less the meter's width
            EXPECT_EQ(revival[0].y, 300.0f);
            EXPECT_EQ(revival[0].blendMode, kBlendAlpha);
            const DrawCall bar = Drawn("revivalMeter_bar")[0];
            EXPECT_EQ(bar.x2 - static_cast<int>(bar.x), 9);  // 300 of 1200 frames of 36 pixels
        }
        // The score and the love points are always there.
        EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionScore).size(), 1u);
        EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionLove).size(), 1u);
    }
}

TEST_F(HudTest, LevelCaptionsGiveWayToThreeDigitLevels) {
    ASSERT_NE(tavik(), nullptr);
    struct Case {
        int level;
        std::size_t captions;  // tavik's and vorsk's level, each weapon's level
    };
    // Up to 99 the four level captions are drawn; at three digits all four give way.
    const Case cases[] = {{99, 4}, {100, 0}, {123, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tavik()->level = c.level;
        vorsk().level = c.level;
        for (WeaponSlot* slot : {&mg().characters.tavik.slot, &mg().characters.vorsk.slot}) {
            slot->weapon.armed = true;
            slot->weapon.level = c.level;
        }
        DrawHud();
        EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionLevel).size() +
                      DrawnCell("mainGame_indicatorCaption", kCaptionWeaponLevel).size(),
                  c.captions);
        // The numbers drawn on the row at y = 736 read as the level twice, left to right.
        EXPECT_EQ(Digits("num32_02", 736.0f), std::to_string(c.level) + std::to_string(c.level));
    }
}

TEST_F(HudTest, LifeMetersTurnRedBelowHalfAndShakeWhenHurt) {
    ASSERT_NE(tavik(), nullptr);
    struct Case {
        int life, maxLife;
        bool red;
    };
    // 49 of 100 is red and 50 of 100 is not. 50 of 101 also stays yellow, so the boundary is 50
    // for both 100 and 101.
    const Case cases[] = {{50, 100, false}, {49, 100, true}, {50, 101, false}, {0, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.life << " of " << c.maxLife);
        tavik()->life = vorsk().life = c.life;
        tavik()->maxLife = vorsk().maxLife = c.maxLife;
        DrawHud();
        const std::vector<DrawCall> meters =
            Drawn(c.red ? "lifeMeter_red_frame" : "lifeMeter_yellow_frame");
        ASSERT_EQ(meters.size(), 2u);
        EXPECT_EQ(meters[0].x, 20.0f);  // tavik first
        EXPECT_EQ(meters[0].y, 300.0f);
        EXPECT_EQ(meters[1].x, 964.0f);
        EXPECT_EQ(Drawn(c.red ? "lifeMeter_yellow" : "lifeMeter_red").size(), 0u);
    }

    // A hurt character's meter shakes by up to 16 pixels, down and inwards.
    FirePulse(mg().characters.pair.tavikHurtPulse);
    // Over 20 draws the shake must move the meter at least once, and it must stay within 16 pixels
    // right of x = 20 and above y = 300.
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        DrawHud();
        const DrawCall m = Drawn("lifeMeter_red_frame")[0];
        EXPECT_GE(m.x, 20.0f);
        EXPECT_LE(m.x, 36.0f);
        EXPECT_LE(m.y, 300.0f);
        EXPECT_GE(m.y, 284.0f);
        moved = moved || m.x != 20.0f || m.y != 300.0f;
        EXPECT_EQ(Drawn("lifeMeter_red_frame")[1].x, 964.0f);  // vorsk is not hurt
    }
    EXPECT_TRUE(moved);
}

TEST_F(HudTest, WeaponSlotsShowLevelExperienceAndAGlowOverTheMark) {
    WeaponDef def;
    // Both slots share one definition whose mark is cell 7 of the marks strip.
    def.itemMark = 7;
    for (WeaponSlot* slot : {&mg().characters.tavik.slot, &mg().characters.vorsk.slot}) {
        slot->weapon.armed = true;
        slot->weapon.def = &def;
        slot->weapon.level = 3;
        slot->weapon.experience = 5;
        slot->weapon.experienceValue = 20;
    }
    // Only tavik's slot is pulsing: half of its glow's full strength.
    mg().characters.tavik.slot.pulse.value = 0.5f;
    DrawHud();

    // Levels beside the slots: tavik's starts right of its slot, vorsk's ends left of its own.
    const std::vector<DrawCall> levels = Drawn("num24_02.png#");
    std::set<std::pair<float, float>> at;
    for (const DrawCall& d : levels) at.insert({d.x, d.y});
    // tavik's level begins just right of its slot and vorsk's ends just left of its own.
    EXPECT_TRUE(at.count({172.0f, 688.0f}));
    EXPECT_TRUE(at.count({858.0f, 688.0f}));
    const std::vector<DrawCall> exp = Drawn("num16_03.png#");
    ASSERT_EQ(exp.size(), 2u);
    EXPECT_EQ(exp[0].x, 180.0f);  // 108 + 32 + the meter's 40
    // 916 less the meter's 40 and 48 more, mirroring tavik's side.
    EXPECT_EQ(exp[1].x, 828.0f);  // 916 - 40 - 48
    EXPECT_EQ(Drawn("weaponExpMeter_tavik_frame")[0].x, 140.0f);
    EXPECT_EQ(Drawn("weaponExpMeter_vorsk_frame")[0].x, 844.0f);

    const std::vector<DrawCall> frames = Drawn("mainGame_inventoryWeaponItemFrame.png#");
    ASSERT_EQ(frames.size(), 4u);  // each slot: frame, then glow
    EXPECT_EQ(frames[0].x, 108.0f);
    EXPECT_EQ(frames[0].y, 704.0f);
    // The slot frame and its mark are both drawn at 1.5 times their size.
    EXPECT_DOUBLE_EQ(frames[0].scale, 1.5);
    EXPECT_EQ(Cell(frames[1]), 1);
    EXPECT_EQ(frames[1].blendMode, kBlendAdd);
    EXPECT_EQ(frames[1].blendParam, 255);  // twice the opaque row, as far as it goes
    EXPECT_EQ(frames[2].x, 916.0f);
    const std::vector<DrawCall> marks = DrawnCell("itemMarks", 7);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[0].scale, 1.5);

    // A faded row glows at twice its level, and what follows is drawn at the row's level again.
    PutVorsk(500.0f, 700.0f);
    for (int i = 0; i < 5; ++i) DrawHud();  // the bottom row at 95
    const std::vector<DrawCall> glow = DrawnCell("mainGame_inventoryWeaponItemFrame", 1);
    ASSERT_EQ(glow.size(), 2u);
    // Five draws in the bottom band fade the row to 255 - 5 x 32 = 95, and the glow is drawn at
    // twice that, 190.
    EXPECT_EQ(glow[0].blendParam, 190);
    players().vorskDown = true;
    DrawHud();  // the revival meter follows tavik's slot
    const DrawCall revival = Drawn("revivalMeter_frame")[0];
    EXPECT_EQ(revival.blendMode, kBlendAlpha);
    // The revival meter is drawn at the tavik row's faded alpha, not at full strength.
    EXPECT_EQ(revival.blendParam, hud().bandAlpha[kHudTavikRow]);

    // An empty slot shows its frame alone.
    mg().characters.tavik.slot.weapon.armed = false;
    DrawHud();
    // vorsk is still down, so only tavik's slot is drawn; unarmed, it shows neither glow nor
    // experience digits.
    EXPECT_EQ(Drawn("mainGame_inventoryWeaponItemFrame.png#").size(), 1u);
    EXPECT_TRUE(Drawn("num16_03.png#").empty());
}

TEST_F(HudTest, LovePointsSitAtTheBottomAndJumpWhenFoodIsEaten) {
    mg().characters.lovePoints = 42;
    DrawHud();
    // The love points are drawn at y = 672.
    EXPECT_EQ(Digits("num64_01col", 672.0f), "42");
    EXPECT_EQ(DrawnCell("num64_01col", 2)[0].x, 512.0f);
    EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionLove)[0].x, 504.0f);
    mg().characters.pair.foodPulse.value = 0.5f;
    DrawHud();
    // Half a food pulse pushes the digits 16 pixels left and the caption 16 pixels right, so they
    // spread apart.
    EXPECT_EQ(DrawnCell("num64_01col", 2)[0].x, 496.0f);
    EXPECT_EQ(DrawnCell("mainGame_indicatorCaption", kCaptionLove)[0].x, 520.0f);
}

// --- Pictures ------------------------------------------------------------------------------

TEST_F(HudTest, LoadingTheDisplayAgainKeepsNoOldPictures) {
    // Released first, so the count taken next is the baseline with no display pictures held.
    ReleaseHud(*game, hud());
    const int before = game.platform->LiveImageCount();
    LoadHudGraphics(*game, hud());
    LoadCharacterHud(*game, hud());
    const int loaded = game.platform->LiveImageCount();
    EXPECT_GT(loaded, before);
    // A second load replaces the pictures instead of adding to them, so the live count is
    // unchanged.
    LoadHudGraphics(*game, hud());
    LoadCharacterHud(*game, hud());
    EXPECT_EQ(game.platform->LiveImageCount(), loaded);
    ReleaseHud(*game, hud());
    // Releasing returns exactly to the baseline.
    EXPECT_EQ(game.platform->LiveImageCount(), before);
}

}  // namespace
}  // namespace mf
