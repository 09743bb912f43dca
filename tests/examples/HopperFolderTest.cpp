// The example game's program run from a copy of its folder that lacks the first scene's file: it
// ends at once with an error that names the file, as the game's own program does for its data.
#include <gtest/gtest.h>

#include <filesystem>

#include "process/GameFolderCopy.h"

using namespace processtest;

TEST(HopperFolder, AMissingSceneFileEndsWithAnErrorNamingIt) {
    GameFolderCopy folder(CLATTER_GAME_BINARY, "hopper-no-scene");
    const std::string scene = "assets/data/scene-0.xml";
    ASSERT_TRUE(std::filesystem::remove(folder.file(scene)));
    Child game;
    ASSERT_TRUE(folder.run(game, "hopper-no-scene", std::chrono::seconds(10)))
        << "the missing scene file did not end the game:\n"
        << game.output();
    const std::string out = game.output();
    EXPECT_EQ(game.exitCode(), 255) << out;
    EXPECT_NE(out.find("Error: Scene - Could not load " + scene), std::string::npos) << out;
}
