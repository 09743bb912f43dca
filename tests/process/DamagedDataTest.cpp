// The game program run from a copy of its folder whose data a user damaged: it ends soon with an
// error that names the file at fault, without its memory climbing on the damaged numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "process/GameFolderCopy.h"

using namespace processtest;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(DamagedData, HugeSpriteNumbersEndWithAnErrorNamingTheResourceList) {
    const std::string list = "assets/data/resources.xml";
    // The baseline: the same start-up, ended by a resource list that is not XML at all.
    long baselineKb = 0;
    {
        GameFolderCopy folder(CLATTER_GAME_BINARY, "damaged-baseline");
        folder.write(list, "<");
        Child game;
        ASSERT_TRUE(folder.run(game, "damaged-baseline", std::chrono::seconds(10)))
            << game.output();
        ASSERT_NE(game.output().find(list + ": malformed XML"), std::string::npos) << game.output();
        baselineKb = game.usage.ru_maxrss;
    }
    GameFolderCopy folder(CLATTER_GAME_BINARY, "damaged-sprite");
    // Every size, count and origin of the first sprite as a user left them.
    std::string text = readFile(folder.file(list));
    const size_t from = text.find("<sprite "), to = text.find("</sprite>", from);
    ASSERT_NE(to, std::string::npos);
    const std::regex numbers(
        R"re(\b(width|height|numframes|across|down|originx|originy)="[^"]*")re");
    text.replace(from, to - from,
                 std::regex_replace(text.substr(from, to - from), numbers, "$1=\"99999999999\""));
    folder.write(list, text);
    Child game;
    // Well past the second it takes, so a loaded machine does not fail the test.
    ASSERT_TRUE(folder.run(game, "damaged-sprite", std::chrono::seconds(10)))
        << "the damaged resource list did not end the game:\n"
        << game.output();
    const std::string out = game.output();
    EXPECT_EQ(game.exitCode(), 255) << out;
    EXPECT_NE(out.find("Error: " + list + ": element <sprite>"), std::string::npos) << out;
    EXPECT_NE(out.find("is 99999999999, out of range"), std::string::npos) << out;
    EXPECT_LE(game.usage.ru_maxrss, baselineKb + 50 * 1024)
        << "peak resident memory " << game.usage.ru_maxrss << " kB, baseline " << baselineKb
        << " kB";
}
