/*
 * Tests loading, drawing and updating a field background and loading its wall grid, all against
 * the fake platform and files that testkit writes under the game root. Layer blocks fill the back
 * and front slot arrays and a flash block sets the top flash. Draw calls recorded by the fake
 * platform show each layer's opacity and the flash level as DrawFieldBackLayers and
 * UpdateFieldBackground alternate frame by frame. Wall grids come from comma-separated rows, and
 * ResetFieldBackground and ClearWallGrid put the shared state back.
 */
#include "media/field.h"

#include <gtest/gtest.h>

#include "combat/walls.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

class FieldTest : public ::testing::Test {
  protected:
    // Appends one #LAYER_DATA block. The image line is a bare name with no key, and the blocks
    // rely on that order. Group 0 lands in back and group 1 in front, as the first test's
    // assertions show.
    void Layer(std::vector<std::string>& lines, int group, int slot, const std::string& image,
               int blend, const std::string& speed, const std::string& phase) {
        for (const std::string& l :
             {std::string("#LAYER_DATA"), "GROUP = " + std::to_string(group),
              "SLOT = " + std::to_string(slot), image, "BLEND = " + std::to_string(blend),
              "SPEED = " + speed, "PHASE = " + phase})
            lines.push_back(l);
    }
    test::TestGame game;
    // Every test reads the same FieldBackground that the load, draw and update calls write.
    FieldBackground& field() { return game->field; }
};

TEST_F(FieldTest, LayersLoadIntoTheirSlotsAndLaterBlocksWin) {
    game.platform->FakeImage("data\\graphic\\plain\\a.png", 1024, 768);
    game.platform->FakeImage("data\\graphic\\plain\\b.png", 1024, 768);
    std::vector<std::string> lines = {"a note before the blocks"};
    Layer(lines, 0, 0, "a", 1, "0", "0");
    Layer(lines, 1, 2, "a", 2, "0.05", "0");
    // The same group and slot a second time replaces the first block, so front[2] ends with b.png,
    // speed 0.1 and blend 1.
    Layer(lines, 1, 2, "b", 1, "0.1", "0.5");
    Layer(lines, 0, 7, "a", 1, "0", "0");  // no such slot: ignored
    // Like slot 7, a negative slot must keep no picture: the live count of two below holds only
    // back[0]'s and front[2]'s.
    Layer(lines, 0, -1, "a", 1, "0", "0");
    Layer(lines, 0, 3, "missing", 1, "0", "0");  // used, but draws nothing
    // The colour packs R, G and B as 0xRRGGBB, so 255, 128 and 0 become 0xFF8000.
    lines.insert(lines.end(),
                 {"#TOP_FLASH_DATA", "STEP = 30", "R = 255", "G = 128", "B = 0", "BLEND = 1"});
    test::WriteFile(game.root(), "data\\gameDetail\\field\\marsh.txt", test::CrLf(lines));
    char dust[96];
    EXPECT_FALSE(LoadFieldLayers(*game, "marsh", field(), dust));  // it names no dust
    EXPECT_TRUE(field().back[0].used);
    EXPECT_TRUE(field().front[2].used);
    EXPECT_EQ(game.platform->ImagePath(field().front[2].image.handle),
              "data\\graphic\\plain\\b.png");
    EXPECT_FLOAT_EQ(field().front[2].phaseSpeed, 0.1f);
    EXPECT_EQ(field().front[2].blendMode, 1);
    EXPECT_TRUE(field().back[3].used);
    EXPECT_FALSE(field().back[3].image.loaded);
    EXPECT_EQ(field().flashStep, 30);
    EXPECT_EQ(field().flashColour, 0xFF8000);
    EXPECT_EQ(field().flashBlend, 1);
    EXPECT_EQ(game.platform->LiveImageCount(), 2);  // the replaced picture was released
    // Resetting releases every layer picture and sets the flash colour back to white.
    ResetFieldBackground(*game, field());
    EXPECT_EQ(game.platform->LiveImageCount(), 0);
    EXPECT_EQ(field().flashColour, 0xFFFFFF);
}

TEST_F(FieldTest, PhasesPulseTheOpacity) {
    game.platform->FakeImage("data\\graphic\\plain\\a.png", 8, 8);
    std::vector<std::string> lines;
    // Blend mode 2 is the one whose parameter carries the pulsing opacity. A speed of 0.05 moves
    // the phase by 0.05 per update.
    Layer(lines, 0, 0, "a", 2, "0.05", "0");
    test::WriteFile(game.root(), "data\\gameDetail\\field\\f.txt", test::CrLf(lines));
    char dust[96];
    LoadFieldLayers(*game, "f", field(), dust);
    std::vector<int> alphas;
    for (int frame = 0; frame <= 64; ++frame) {
        game.platform->draws.clear();
        DrawFieldBackLayers(*game, field());
        // A frame that draws nothing is recorded as opacity 0.
        alphas.push_back(game.platform->draws.empty() ? 0 : game.platform->draws[0].blendParam);
        if (!game.platform->draws.empty()) {
            EXPECT_EQ(game.platform->draws[0].blendMode, 2);
        }
        UpdateFieldBackground(field());
    }
    EXPECT_EQ(alphas[0], 255);
    // At 0.05 per update, frame 31 puts the phase near 1.55, about a quarter turn, and frame 63
    // near 3.15, about half a turn.
    EXPECT_LT(alphas[31], 8);    // all but invisible after about 31 frames
    EXPECT_GT(alphas[63], 245);  // and back after about 63
    for (int a : alphas) EXPECT_GE(a, 0);
    // 65 updates at 0.05 reach 3.25, so the phase must have been wrapped to stay at or below π.
    EXPECT_LE(field().back[0].phase, 3.14159f);  // the phase stays within half a turn
}

TEST_F(FieldTest, TheFlashDecaysByItsStep) {
    field().flashLevel = 100;
    field().flashStep = 30;
    std::vector<int> levels;
    for (int i = 0; i < 5; ++i) {
        game.platform->draws.clear();
        DrawFieldFrontLayers(*game, field());
        // -1 marks a frame in which the flash drew nothing.
        levels.push_back(game.platform->draws.empty() ? -1 : game.platform->draws[0].blendParam);
        UpdateFieldBackground(field());
    }
    // Each update subtracts the step of 30. Once the level drops below zero it no longer draws.
    EXPECT_EQ(levels, (std::vector<int>{100, 70, 40, 10, -1}));
    // The level is not clamped: 10 - 30 leaves -20.
    EXPECT_EQ(field().flashLevel, -20);
}

TEST_F(FieldTest, WallGridRowsAndTheirLimits) {
    std::string grid = "1,0,1\r\n";
    std::string longLine;
    // 200 alternating values; index 127 is odd, so it holds 1.
    for (int i = 0; i < 200; ++i) longLine += (i ? "," : "") + std::string(i % 2 ? "1" : "0");
    grid += longLine + "\r\n";
    grid += "0,5";  // the last line, without CR LF: it also fills every row after it
    // cells is indexed [row][column] while at() takes (x, y), so this is at(3, 0).
    game->walls.cells[0][3] = 9;
    test::WriteFile(game.root(), "data\\gameDetail\\field\\g.matData", grid);
    ASSERT_EQ(LoadWallGrid(*game, game->walls, "g"), 0);
    EXPECT_EQ(game->walls.at(0, 0), 1);
    EXPECT_EQ(game->walls.at(1, 0), 0);
    EXPECT_EQ(game->walls.at(2, 0), 1);
    EXPECT_EQ(game->walls.at(3, 0), 9);    // beyond the line's values: kept
    EXPECT_EQ(game->walls.at(127, 1), 1);  // 200 values: the first 128 fit, nothing overflows
    EXPECT_EQ(game->walls.at(1, 2), 5);
    EXPECT_EQ(game->walls.at(1, 95), 5);
    // A missing .matData file is reported as -1.
    EXPECT_EQ(LoadWallGrid(*game, game->walls, "missing"), -1);
    ClearWallGrid(game->walls);
    EXPECT_EQ(game->walls.at(0, 0), 0);
}

}  // namespace
}  // namespace mf
