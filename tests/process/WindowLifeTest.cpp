// The game program started as a player would start it, in a child process: without a display it
// says why and fails; under a private X server it stops cleanly on SIGINT and SIGTERM, and ends
// (instead of running on invisibly) when the X server goes away.
#include "process/ProcessHarness.h"

namespace {

using namespace processtest;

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
