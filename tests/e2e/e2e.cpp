/*
 * Runs the game binary as a child process for end-to-end tests and inspects what it leaves behind.
 * RunProgram spawns a program with standard output and error redirected to temporary files, waits
 * for it, then reads both back. RunGame and PlayScript build argument lists on top of it;
 * PlayScript first writes the input script into root and names each requested screenshot through
 * ShotPath. ReadPng and NonBlankFraction then load and measure those screenshots.
 */
#include "e2e/e2e.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace mf::e2e {

RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     std::string* output) {
    std::vector<std::string> all = {binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must stay alive and unchanged until the
    // spawn has happened.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    // mkstemp rewrites the trailing XXXXXX in place, so these must be writable arrays; the
    // finished paths are reused below for reading back and unlinking.
    char errPath[] = "/tmp/marrowfen-e2e-err-XXXXXX";
    char outPath[] = "/tmp/marrowfen-e2e-out-XXXXXX";
    const int errFd = ::mkstemp(errPath);
    const int outFd = ::mkstemp(outPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = 0;
    RunResult result;
    // argv[0] is used as a path and not searched for on PATH. If the spawn fails, exitCode keeps
    // RunResult's default of -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL (9)
        // gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(errFd);
    ::close(outFd);
    auto slurp = [](const char* path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    result.errorOutput = slurp(errPath);
    if (output != nullptr) *output = slurp(outPath);
    ::unlink(errPath);
    ::unlink(outPath);
    return result;
}

RunResult RunGame(const std::vector<std::string>& args) { return RunProgram(MF_GAME_BINARY, args); }

std::filesystem::path ShotPath(const std::filesystem::path& root, int frame) {
    return root / ("f" + std::to_string(frame) + ".png");
}

RunResult PlayScript(const std::filesystem::path& root, const std::string& script, int frames,
                     const std::vector<int>& shots, const std::vector<std::string>& extra) {
    const std::filesystem::path input = root / "input.txt";
    // Binary mode writes the script's bytes exactly as given, with no newline translation.
    std::ofstream(input, std::ios::binary) << script;
    std::vector<std::string> args = {"--headless",           "--seed", "5",           "--frames",
                                     std::to_string(frames), "--root", root.string(), "--input",
                                     input.string()};
    for (int f : shots) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(f) + ":" + ShotPath(root, f).string());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

RgbaImage ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    RgbaImage image;
    DecodePng(bytes.data(), bytes.size(), image);
    return image;
}

double NonBlankFraction(const RgbaImage& image, int x0, int y0, int x1, int y1) {
    if (image.width == 0) return 0.0;
    // A negative x1 or y1 stands for the image's full width or height.
    if (x1 < 0) x1 = image.width;
    if (y1 < 0) y1 = image.height;
    std::map<std::uint32_t, long> counts;
    long total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p =
                &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            // Only R, G and B form the key, so pixels differing only in alpha count as one colour.
            counts[(p[0] << 16) | (p[1] << 8) | p[2]]++;
            ++total;
        }
    }
    long most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    // Example: a region of 100 pixels, 70 of them the commonest colour, gives 1 - 70/100 = 0.3. An
    // empty region gives 0.
    return total == 0 ? 0.0 : 1.0 - static_cast<double>(most) / total;
}

std::filesystem::path DataDir() { return std::filesystem::path(MF_SOURCE_DIR) / "data"; }

}  // namespace mf::e2e
