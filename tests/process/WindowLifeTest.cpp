// The game program started as a player would start it, in a child process: without a display it
// says why and fails; under a private X server it stops cleanly on SIGINT and SIGTERM, and ends
// (instead of running on invisibly) when the X server goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

using namespace childprocess;

namespace {

std::string findXvfb() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

// A private X server on a display number of its own choosing.
class PrivateX : public ::testing::Test {
protected:
    Child server;
    std::string display;

    void SetUp() override {
        const std::string xvfb = findXvfb();
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed: the display tests need it";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* args[] = {xvfb.c_str(),  "-displayfd", "3",   "-screen", "0",
                              "1280x800x24", "-nolisten",  "tcp", nullptr};
        ASSERT_EQ(posix_spawn(&server.pid, xvfb.c_str(), &actions, nullptr,
                              const_cast<char**>(args), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    void startGame(Child& game, const std::string& name) {
        start(game, {CLATTER_GAME_BINARY},
              environmentWith({"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, true), name);
        ASSERT_TRUE(game.waitForOutput("Load Atlas", std::chrono::seconds(60)))
            << "the game did not reach its first scene:\n"
            << game.output();
        // A few frames in the window before the test acts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
};

bool sanitizerSpoke(const std::string& out) {
    return out.find("Sanitizer") != std::string::npos;
}

}  // namespace

TEST(WindowLife, WithoutADisplayTheGameSaysWhyAndExitsWithMinusOne) {
    Child game;
    std::vector<std::string> env = {
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    // The sanitizers' settings are not about the display: the child keeps them.
    for (const char* keep : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    start(game, {CLATTER_GAME_BINARY}, env, "no-display");
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(60))) << "it ran on without a display";
    const std::string out = game.output();
    EXPECT_EQ(game.exitCode(), 255) << out;
    EXPECT_NE(out.find("Error: Cannot open the window: No available video device"),
              std::string::npos)
        << out;
    EXPECT_FALSE(sanitizerSpoke(out)) << out;
}

TEST_F(PrivateX, StopSignalsEndTheGameCleanlyWithExitCodeZero) {
    for (int sig : {SIGTERM, SIGINT}) {
        Child game;
        startGame(game, "signal-" + std::to_string(sig));
        if (HasFatalFailure()) return;
        ASSERT_EQ(kill(game.pid, sig), 0);
        ASSERT_TRUE(game.waitFor(std::chrono::seconds(30)))
            << "signal " << sig << " did not end it";
        const std::string out = game.output();
        EXPECT_EQ(game.exitCode(), 0) << "signal " << sig << "\n" << out;
        EXPECT_NE(out.find("Stopping on signal " + std::to_string(sig)), std::string::npos) << out;
        EXPECT_FALSE(sanitizerSpoke(out)) << out;
    }
}

TEST_F(PrivateX, ALostDisplayEndsTheGameWithAReason) {
    Child game;
    startGame(game, "display-lost");
    if (HasFatalFailure()) return;
    ASSERT_EQ(kill(server.pid, SIGKILL), 0);
    // Well past the one second it takes, so a loaded machine does not fail the test.
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(20))) << "the game ran on without its display:\n"
                                                        << game.output();
    const std::string out = game.output();
    EXPECT_NE(game.exitCode(), 0) << out;
    EXPECT_NE(out.find("The display is gone"), std::string::npos) << out;
}
