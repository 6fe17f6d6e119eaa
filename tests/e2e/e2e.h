// Running the real marrowfen binary from tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_codec.h"

namespace mf::e2e {

struct RunResult {
    int exitCode = -1;
    std::string errorOutput;
};

// Runs a program with the given arguments; its standard output goes to `output` when given.
RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     std::string* output = nullptr);
// Runs the game with the given arguments.
RunResult RunGame(const std::vector<std::string>& args);
// Plays an input script headless in root (seed 5, stopping after `frames`), saving the
// pictures of the frames in `shots` as ShotPath(root, frame); `extra` flags are added at the end.
RunResult PlayScript(const std::filesystem::path& root, const std::string& script, int frames,
                     const std::vector<int>& shots, const std::vector<std::string>& extra = {});
std::filesystem::path ShotPath(const std::filesystem::path& root, int frame);
RgbaImage ReadPng(const std::filesystem::path& path);
// Fraction of pixels that differ from the picture's most common colour.
double NonBlankFraction(const RgbaImage& image, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
std::filesystem::path DataDir();

}  // namespace mf::e2e
