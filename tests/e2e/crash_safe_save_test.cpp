// The saved files survive the game being killed at any moment: "config.ini" and
// "scoreNote.dat" always hold either the bytes they had before the run or the bytes the run
// meant to write, never a mix and never nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e.h"
#include "testkit/testkit.h"

extern char** environ;

namespace mf::e2e {
namespace {

namespace fs = std::filesystem;

// Starts the game with the save pacing hook on: every saved file is written in small pieces
// with a pause between them, so a kill can land in the middle of a write.
pid_t StartGame(const std::vector<std::string>& args) {
    std::vector<std::string> all = {MF_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"MARROWFEN_SAVE_PACE_US=1500"};
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

class CrashSafeSave : public ::testing::Test {
  protected:
    // The shipped data with one more stage file, "arena": it clears itself at once, so a run
    // files a record and both files change.
    void SetUp() override {
        const fs::path data = dir.path() / "data";
        fs::create_directories(data / "gameDetail" / "stage");
        for (const auto& entry : fs::directory_iterator(DataDir())) {
            if (entry.path().filename() != "gameDetail")
                fs::create_symlink(entry.path(), data / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(DataDir() / "gameDetail")) {
            if (entry.path().filename() != "stage")
                fs::create_symlink(entry.path(), data / "gameDetail" / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(DataDir() / "gameDetail" / "stage"))
            fs::create_symlink(entry.path(),
                               data / "gameDetail" / "stage" / entry.path().filename());
        test::WriteFile(
            dir.path(), "data\\gameDetail\\stage\\arena.txt",
            test::CrLf({"#NEW_STAGESCRIPT", "TIME = 10", "COMMAND = 500", "1", "", ""}));
        // Alt+Enter early on: the full-screen choice changes, so "config.ini" changes too.
        test::WriteFile(dir.path(), "keys.txt",
                        "2 keydown lalt\n3 keydown return\n4 keyup return\n5 keyup lalt\n");
    }

    std::vector<std::string> Args() const {
        return {"--headless",
                "--seed",
                "1",
                "--root",
                dir.path().string(),
                "--stage",
                "arena",
                "--input",
                (dir.path() / "keys.txt").string()};
    }

    void PutOldFiles() {
        test::WriteFile(dir.path(), "config.ini", oldConfig);
        test::WriteFile(dir.path(), "scoreNote.dat", oldRecords);
        fs::remove(dir.path() / "config.ini.new");
        fs::remove(dir.path() / "scoreNote.dat.new");
    }

    test::TempDir dir;
    std::string oldConfig;
    std::string oldRecords;
};

TEST_F(CrashSafeSave, AKillAtAnyMomentLeavesTheOldOrTheNewBytes) {
    // The old files: what a first run leaves behind (records of nothing, the window choice).
    {
        const pid_t pid = StartGame({"--headless", "--frames", "1", "--root", dir.path().string()});
        ASSERT_GT(pid, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        oldConfig = test::ReadFile(dir.path() / "config.ini");
        oldRecords = test::ReadFile(dir.path() / "scoreNote.dat");
        ASSERT_FALSE(oldConfig.empty());
        ASSERT_FALSE(oldRecords.empty());
    }

    // The new files: what the arena run writes when nothing stops it; and how long it takes.
    PutOldFiles();
    const auto start = std::chrono::steady_clock::now();
    {
        const pid_t pid = StartGame(Args());
        ASSERT_GT(pid, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto runTime = std::chrono::steady_clock::now() - start;
    const std::string newConfig = test::ReadFile(dir.path() / "config.ini");
    const std::string newRecords = test::ReadFile(dir.path() / "scoreNote.dat");
    ASSERT_NE(newConfig, oldConfig);
    ASSERT_NE(newRecords, oldRecords);

    // Kills spread over the whole run, from its start to just past its end.
    const int kKills = 30;
    int midWrite = 0;  // kills that left a half-written temporary file behind
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        PutOldFiles();
        const pid_t pid = StartGame(Args());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(runTime * (k + 1) / (kKills - 2));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string config = test::ReadFile(dir.path() / "config.ini");
        const std::string records = test::ReadFile(dir.path() / "scoreNote.dat");
        EXPECT_TRUE(config == oldConfig || config == newConfig) << config;
        EXPECT_TRUE(records == oldRecords || records == newRecords) << records.size();
        if (fs::exists(dir.path() / "config.ini.new") ||
            fs::exists(dir.path() / "scoreNote.dat.new"))
            ++midWrite;
    }
    // The pacing made some kills land inside a write, or the test proved nothing.
    EXPECT_GT(midWrite, 0);

    // A run after a kill mid-write goes on as if nothing happened.
    const pid_t pid = StartGame(Args());
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace mf::e2e
