// The example game's program run as a player runs it, in a child process: from a copy of its
// folder that lacks the first scene's file it ends at once with an error that names the file, as
// the game's own program does for its data; in a window of a private X server a stop signal ends
// it cleanly, as it ends Clattermoor.
#include <gtest/gtest.h>

#include <filesystem>

#include "process/GameFolderCopy.h"

using namespace processtest;

TEST(HopperProgram, AMissingSceneFileEndsWithAnErrorNamingIt) {
    GameFolderCopy folder(CLATTER_GAME_BINARY, "hopper-no-scene");
    const std::string scene = "assets/data/scene-0.xml";
    ASSERT_TRUE(std::filesystem::remove(folder.file(scene)));
    Child game;
    // Well past the moment it takes, so that a loaded machine does not fail the test.
    ASSERT_TRUE(folder.run(game, "hopper-no-scene", std::chrono::seconds(60)))
        << "the missing scene file did not end the game:\n"
        << game.output();
    const std::string out = game.output();
    EXPECT_EQ(game.exitCode(), 255) << out;
    EXPECT_NE(out.find("Error: Scene - Could not load " + scene), std::string::npos) << out;
}

// The engine goes before the program's statics, whatever order the program's link gave them.
class HopperWindow : public PrivateX {};

TEST_F(HopperWindow, AStopSignalEndsItCleanlyWithExitCodeZero) {
    Child game;
    startGame(game, "hopper-signal");
    if (HasFatalFailure()) return;
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(30))) << "the signal did not end it";
    const std::string out = game.output();
    EXPECT_EQ(game.exitCode(), 0) << out;
    EXPECT_NE(out.find("Stopping on signal 15"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
}
