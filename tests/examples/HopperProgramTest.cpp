// The example game's program run as a player runs it, in a child process: from a copy of its
// folder that lacks the first scene's file it ends at once with an error that names the file, as
// the game's own program does for its data; from one whose behaviour names a missing sound it
// traces the mistake and plays on; in a window of a private X server a stop signal ends it
// cleanly, as it ends Clattermoor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// A data mistake that the engine survives is still told: an attribute value that names no
// sound leaves the behaviour's field none, and one trace line names the file, the behaviour, the
// attribute and the id, while the game goes on.
TEST(HopperProgram, AnAttributeNamingNoSoundIsTracedAndTheGameGoesOn) {
    GameFolderCopy folder(CLATTER_GAME_BINARY, "hopper-no-sound");
    const std::string resources = "assets/data/resources.xml";
    std::ifstream in(folder.file(resources));
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    const std::string bump = R"(<attr id="2" val="4"/>)";
    ASSERT_NE(xml.find(bump), std::string::npos);
    xml.replace(xml.find(bump), bump.size(), R"(<attr id="2" val="9"/>)");
    folder.write(resources, xml);

    Child game;
    folder.start(game, "hopper-no-sound");
    const std::string line =
        "Warning: assets/data/resources.xml: element <actor> (line 18): behaviour Walk (0), "
        "attribute _bump (sound): 9 names no resource; the script gets none";
    EXPECT_TRUE(game.waitForOutput(line, std::chrono::seconds(60))) << game.output();
    // The game plays on: its first scene loads, and only a stop signal ends it.
    EXPECT_TRUE(game.waitForOutput("Load Atlas", std::chrono::seconds(60))) << game.output();
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(30))) << "the signal did not end it";
    const std::string out = game.output();
    EXPECT_EQ(game.exitCode(), 0) << out;
    EXPECT_EQ(out.find(line), out.rfind(line)) << "traced more than once:\n" << out;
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
