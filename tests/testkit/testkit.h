// Shared test helpers: temporary directory trees, fixture files, and a game on the recording
// platform.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/recording/recording_platform.h"

namespace mf::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes a file below root; gamePath may use the game's backslashes. Parents are created.
void WriteFile(const std::filesystem::path& root, const std::string& gamePath,
               const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// A solid RGBA picture of the given size.
void WritePng(const std::filesystem::path& root, const std::string& gamePath, int width, int height,
              unsigned rgba = 0xFFFFFFFFu);
// Text lines joined with CR LF (and one after the last line).
std::string CrLf(const std::vector<std::string>& lines);

// A fresh game on the recording platform, rooted in its own temporary directory.
struct TestGame {
    TestGame();
    explicit TestGame(const PlatformOptions& options);
    Game& operator*() { return *game; }
    Game* operator->() { return game.get(); }
    const std::filesystem::path& root() const { return dir.path(); }
    // The pointer of this frame as the input read leaves it: the left button's counter and the
    // mouse position (what widgets and scenes look at).
    void Pointer(int leftCounter, int x, int y) {
        game->input.left = leftCounter;
        game->input.mouseX = x;
        game->input.mouseY = y;
    }

    TempDir dir;
    std::unique_ptr<RecordingPlatform> platform;
    std::unique_ptr<Game> game;
};

// The repository root (for tests that read the shipped data).
std::filesystem::path SourceDir();

}  // namespace mf::test

namespace mf::test {

// Sound fixtures: a 16-bit PCM WAV file and an Ogg Vorbis stream made from samples in -1..1.
std::vector<std::uint8_t> MakeWav(const std::vector<float>& interleaved, int channels, int rate,
                                  int bits = 16);
// Streams with their own serial numbers, one after the other, make a chained file.
std::vector<std::uint8_t> MakeOgg(const std::vector<float>& interleaved, int channels, int rate,
                                  int serial = 1234);
std::vector<float> SineWave(double hz, double amplitude, int frames, int rate, int channels);

}  // namespace mf::test
