// The shipped opening story, played on the recording platform from start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/png_codec.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// The pixels of the pictures a frame drew, read back from the shipped files, so a test can ask
// what a draw call put where on the screen.
class DrawnPixels {
  public:
    DrawnPixels(const RecordingPlatform& platform, std::filesystem::path root)
        : platform_(platform), root_(std::move(root)) {}

    // A drawn picture: its sheet, the cell's corner in it and the cell's size.
    struct Cell {
        const RgbaImage* sheet = nullptr;
        int left = 0, top = 0, width = 0, height = 0;
        std::string name;  // the file, without the folders
        int index = 0;
        int count = 1;  // cells in the sheet
    };

    bool CellOf(ImageHandle handle, Cell& cell) {
        std::string path = platform_.ImagePath(handle);
        if (path.empty()) return false;
        int index = 0;
        const std::size_t hash = path.find('#');
        if (hash != std::string::npos) {
            index = std::stoi(path.substr(hash + 1));
            path.resize(hash);
        }
        const RgbaImage* sheet = Sheet(path);
        if (sheet == nullptr) return false;
        int w = 0;
        int h = 0;
        if (const_cast<RecordingPlatform&>(platform_).ImageSize(handle, &w, &h) != 0) return false;
        const int columns = std::max(1, sheet->width / std::max(1, w));
        cell.sheet = sheet;
        cell.width = w;
        cell.height = h;
        cell.index = index;
        cell.count = columns * std::max(1, sheet->height / std::max(1, h));
        cell.left = (index % columns) * w;
        cell.top = (index / columns) * h;
        const std::size_t slash = path.find_last_of("\\/");
        cell.name = slash == std::string::npos ? path : path.substr(slash + 1);
        return true;
    }

    // The RGBA of the cell at the screen point (x, y) as the draw call places it; false off it.
    static bool Sample(const DrawCall& d, const Cell& cell, double x, double y,
                       const std::uint8_t*& rgba) {
        double u = 0.0;
        double v = 0.0;
        if (d.kind == DrawKind::Image || d.kind == DrawKind::ImageF) {
            u = x - d.x;
            v = y - d.y;
        } else if (d.kind == DrawKind::Rotated) {
            if (!(d.scale > 0.0)) return false;
            const double dx = x - d.x;
            const double dy = y - d.y;
            const double c = std::cos(d.angle);
            const double s = std::sin(d.angle);
            u = (dx * c + dy * s) / d.scale + cell.width / 2.0;
            v = (-dx * s + dy * c) / d.scale + cell.height / 2.0;
            if (d.mirror) u = cell.width - u;
        } else {
            return false;
        }
        if (u < 0.0 || v < 0.0 || u >= cell.width || v >= cell.height) return false;
        const int sx = cell.left + static_cast<int>(u);
        const int sy = cell.top + static_cast<int>(v);
        rgba = &cell.sheet->pixels[(static_cast<std::size_t>(sy) * cell.sheet->width + sx) * 4];
        return true;
    }

    // How strongly the draw call marks the screen point, 0 to 255: the opacity it paints with
    // alpha blending, or the brightest light it adds with additive blending.
    static int Strength(const DrawCall& d, const Cell& cell, double x, double y) {
        const std::uint8_t* p = nullptr;
        if (!Sample(d, cell, x, y, p)) return 0;
        int level = p[3];
        if (d.blendMode == 2) level = std::max({p[0], p[1], p[2]}) * p[3] / 255;
        return level * std::clamp(d.blendParam, 0, 255) / 255;
    }

  private:
    const RgbaImage* Sheet(const std::string& gamePath) {
        auto found = sheets_.find(gamePath);
        if (found != sheets_.end()) return found->second.width > 0 ? &found->second : nullptr;
        std::string relative = gamePath;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::string bytes = test::ReadFile(root_ / relative);
        RgbaImage& image = sheets_[gamePath];
        if (!DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image))
            image = RgbaImage{};
        return image.width > 0 ? &image : nullptr;
    }

    const RecordingPlatform& platform_;
    std::filesystem::path root_;
    std::map<std::string, RgbaImage> sheets_;
};

bool IsStoryWords(const std::string& name) {
    return name.rfind("story_caption_", 0) == 0 || name.rfind("story_title", 0) == 0;
}

// A rectangle over the whole screen: the screen fade and the flash, which veil everything on
// purpose and hide nothing in particular.
bool IsWholeScreenVeil(const DrawCall& d) {
    return d.kind == DrawKind::Rect && d.filled && d.x <= 0.0f && d.y <= 0.0f &&
           d.x2 >= kScreenWidth && d.y2 >= kScreenHeight;
}

class OpeningStory : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_symlink(test::SourceDir() / "data", game.root() / "data");
        ASSERT_EQ(StartUp(*game), 0);
    }
    // Runs whole frames the way the frame loop does, until the scene changes or time runs out.
    int RunUntilScene(SceneId scene, int limit) {
        int frames = 0;
        while (game->currentScene != scene && frames < limit) {
            BeginFrame(*game);
            if (game->currentScene == kSceneStoryShow) {
                UpdateStoryShow(*game, game->story);
                DrawStoryShow(*game, game->story);
                HandleSceneRequest(*game);
            }
            UpdateFade(game->fade);
            DrawFade(*game, game->fade);
            ++frames;
        }
        return frames;
    }
    test::TestGame game;
};

TEST_F(OpeningStory, PlaysItsPicturesMusicAndSoundsThenReachesTheTitleByItself) {
    EXPECT_EQ(game->currentScene, kSceneStoryShow);
    EXPECT_GE(game->story.commands.size(), 20u);
    for (const StoryCommand& c : game->story.commands) {
        if (c.number == 1) {
            EXPECT_NE(c.animation, nullptr) << c.arguments[0].text;
        }
        if (c.number == 460) {
            EXPECT_NE(c.cue.sound, nullptr) << c.arguments[0].text;
        }
        if (c.number == 461) {
            EXPECT_NE(c.sound, nullptr) << c.arguments[0].text;
        }
    }
    EXPECT_TRUE(game->music.tracks[0].loaded);
    EXPECT_TRUE(game->field.back[0].image.loaded);
    EXPECT_TRUE(game->effects.dust.strip.loaded);
    const int frames = RunUntilScene(kSceneTitle, 3000);
    EXPECT_EQ(game->currentScene, kSceneTitle);
    // 20 to 40 seconds of story at 62.5 frames a second, then the fade to black.
    EXPECT_GE(frames, 1250);
    EXPECT_LE(frames, 2500 + 23);
}

TEST_F(OpeningStory, EscapeReleasedEarlyGoesToTheTitleThroughTheFade) {
    RunUntilScene(kSceneTitle, 100);
    game.platform->scriptedInput().keys[kKeyEscape] = 1;
    RunUntilScene(kSceneTitle, 1);
    game.platform->scriptedInput().keys[kKeyEscape] = 0;
    const int frames = RunUntilScene(kSceneTitle, 100);
    EXPECT_EQ(game->currentScene, kSceneTitle);
    EXPECT_EQ(frames, 23);  // the release frame starts the fade; covered after 22 updates
}

// Each caption and the title card must stay readable on every frame it is shown: nothing the
// story draws after it (another picture, dust, the front field layers) may mark its lettering,
// only the fade and the flash, which veil the whole screen. The lettering is where the fully
// faded-in card is at least half opaque; a later picture marks a point when it paints it at
// 20% or more (opacity with alpha blending, added light with additive blending).
TEST_F(OpeningStory, NothingIsDrawnOverItsCaptionsOrTitleCard) {
    DrawnPixels pixels(*game.platform, game.root());
    constexpr int kLettering = 128;
    constexpr int kMarks = 51;
    constexpr int kStep = 2;  // screen points checked: every other pixel across and down
    struct Cover {
        int first = 0, last = 0, frames = 0, points = 0;  // frames: covering draws
    };
    std::map<std::string, Cover> covers;  // "caption <- what covers it"
    std::map<std::string, int> shown;     // caption -> frames drawn
    int frames = 0;
    while (game->currentScene == kSceneStoryShow && frames < 3000) {
        game.platform->draws.clear();
        RunUntilScene(kSceneTitle, 1);
        ++frames;
        const std::vector<DrawCall>& draws = game.platform->draws;
        for (std::size_t i = 0; i < draws.size(); ++i) {
            DrawnPixels::Cell words;
            if (draws[i].kind != DrawKind::Rotated || !pixels.CellOf(draws[i].handle, words) ||
                !IsStoryWords(words.name))
                continue;
            shown[words.name] += 1;
            // The card's lettering on screen, from its last (fully faded-in) cell.
            DrawnPixels::Cell full = words;
            full.index = full.count - 1;
            const int columns = std::max(1, full.sheet->width / full.width);
            full.left = (full.index % columns) * full.width;
            full.top = (full.index / columns) * full.height;
            DrawCall whole = draws[i];
            whole.blendMode = 1;
            whole.blendParam = 255;
            const double reach = std::hypot(full.width, full.height) * draws[i].scale / 2.0 + 2;
            std::vector<std::pair<double, double>> lettering;
            for (double y = std::max(0.0, draws[i].y - reach);
                 y < std::min<double>(kScreenHeight, draws[i].y + reach); y += kStep) {
                for (double x = std::max(0.0, draws[i].x - reach);
                     x < std::min<double>(kScreenWidth, draws[i].x + reach); x += kStep) {
                    if (DrawnPixels::Strength(whole, full, x + 0.5, y + 0.5) >= kLettering)
                        lettering.emplace_back(x + 0.5, y + 0.5);
                }
            }
            ASSERT_FALSE(lettering.empty()) << words.name;
            for (std::size_t j = i + 1; j < draws.size(); ++j) {
                const DrawCall& later = draws[j];
                if (IsWholeScreenVeil(later)) continue;
                std::string what;
                int points = 0;
                DrawnPixels::Cell cell;
                if (later.kind == DrawKind::Rect || later.kind == DrawKind::Quad) {
                    what = later.kind == DrawKind::Rect ? "a rectangle" : "a quad";
                    const int x0 = static_cast<int>(later.x), y0 = static_cast<int>(later.y);
                    for (const auto& [x, y] : lettering) {
                        const bool inside = later.kind == DrawKind::Rect
                                                ? x >= x0 && x < later.x2 && y >= y0 && y < later.y2
                                                : true;  // quads are not drawn by the story
                        points += inside ? 1 : 0;
                    }
                } else if (pixels.CellOf(later.handle, cell)) {
                    what = cell.name;
                    for (const auto& [x, y] : lettering)
                        points += DrawnPixels::Strength(later, cell, x, y) >= kMarks ? 1 : 0;
                }
                if (points == 0) continue;
                Cover& c = covers[words.name + " <- " + what];
                if (c.frames == 0) c.first = frames;
                c.last = frames;
                c.frames += 1;
                c.points = std::max(c.points, points);
            }
        }
    }
    EXPECT_EQ(game->currentScene, kSceneTitle);
    // Every caption and the title card were drawn.
    for (int n = 1; n <= 5; ++n)
        EXPECT_GT(shown["story_caption_" + std::to_string(n) + ".png"], 100) << n;
    EXPECT_GT(shown["story_title.png"], 100);
    std::ostringstream report;
    for (const auto& [which, c] : covers) {
        report << which << ": frames " << c.first << "-" << c.last << " (" << c.frames
               << " draws, up to " << c.points << " points of the lettering)\n";
    }
    EXPECT_TRUE(covers.empty()) << report.str();
}

}  // namespace
}  // namespace mf
