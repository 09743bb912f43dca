// What every game made on the engine shares, whatever its data: the start-up opens the window with
// the engine's title and size and registers the engine's identity, which names the folder the
// local store's files go to. Each store is one file there, named after the store name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "behavior/Script.h"
#include "engine/ApplicationMain.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "engine/data/FreshData.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/store/SharedObject.h"
#include "models/GameModel.h"
#include "scripts/ClassList.h"

namespace {

namespace fs = std::filesystem;
using com::vennic::Engine;
using com::vennic::behavior::Script;
using testdata::freshData;

// An environment variable set (or unset) while the object lives.
struct EnvVar {
    std::string name;
    std::optional<std::string> old;
    EnvVar(std::string n, const std::optional<std::string>& value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ~EnvVar() {
        if (old)
            ::setenv(name.c_str(), old->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

class EveryGame : public ::testing::Test {
protected:
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();
    fs::path previous = fs::current_path();
    fs::path home;

    // Start-up as the process entry runs it. The test program's folder holds no game, so
    // start-up stops with the missing game description once the window is open and the identity
    // registered.
    void SetUp() override {
        home = fs::temp_directory_path() /
               ("clatter-every-game-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
        scripts::registerAllClasses();
        Engine::resetGameState();
        freshData();
        kit::Lib::setPackage("", "", "", "");
        kit::Lib::useBackend(backend);
        EXPECT_THROW(ApplicationMain::main(), rt::TextError);
    }
    void TearDown() override {
        Universal::theEngine.reset();
        kit::Lib::shutdown();
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        freshData();
        kit::Lib::setPackage("", "", "", "");
        kit::SharedObject::setStoreFolder("");
        fs::current_path(previous);
        fs::remove_all(home);
    }

    static std::string text(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(EveryGame, TheWindowHasTheEnginesTitleAndSize) {
    EXPECT_EQ(backend->config().title, "Clattermoor");
    EXPECT_EQ(backend->config().width, 1280);
    EXPECT_EQ(backend->config().height, 720);
    EXPECT_EQ(kit::Lib::package().company, "Vennic");
    EXPECT_EQ(kit::Lib::package().file, "Clattermoor");
}

// saveData writes the store's file at once, in the folder named after the engine, not the game.
TEST_F(EveryGame, SavedDataGoesToTheEnginesFolderInAFileNamedAfterTheStore) {
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        fs::path folder;  // relative to home
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", (home / "xdg").string(), "xdg/clattermoor"},
        {"XDG_DATA_HOME not set", std::nullopt, ".local/share/clattermoor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvVar store("CLATTER_STORE_DIR", std::nullopt), xdg("XDG_DATA_HOME", c.xdg),
            homeVar("HOME", home.string());
        kit::SharedObject::setStoreFolder("");  // the default folder, from the environment now
        std::vector<bool> outcomes;
        Script::saveData("catcher", "best", rt::Value(12),
                         rt::fn([&](bool ok) { outcomes.push_back(ok); }));
        EXPECT_EQ(outcomes, std::vector<bool>{true}) << "told before saveData returns";
        const fs::path file = home / c.folder / "catcher.json";
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_NE(text(file).find("\"best\""), std::string::npos) << text(file);

        // A store name is written into the file name with every byte but letters, digits, "_"
        // and "-" as "%" and two hex digits.
        Script::saveData("catcher scores/2", "best", rt::Value(3));
        EXPECT_TRUE(fs::exists(home / c.folder / "catcher%20scores%2F2.json"));

        // Read back from the file in a later run (the open stores forgotten).
        kit::SharedObject::setStoreFolder("");
        EXPECT_EQ(rt::Conv<int32_t>::from(Script::loadData("catcher", "best")), 12);
        EXPECT_TRUE(Script::loadData("catcher", "worst").isNull());
        EXPECT_TRUE(Script::loadData("never saved", "best").isNull());
    }
}

// Two games that use the same store name write the same file: the last one's value is what both
// read.
TEST_F(EveryGame, TwoGamesWithOneStoreNameShareOneFile) {
    EnvVar store("CLATTER_STORE_DIR", std::nullopt), xdg("XDG_DATA_HOME", std::nullopt),
        homeVar("HOME", home.string());
    kit::SharedObject::setStoreFolder("");
    Script::saveData("scores", "best", rt::Value(40));  // one game's best score
    kit::SharedObject::setStoreFolder("");              // ... another game, another run
    Script::saveData("scores", "best", rt::Value(3));
    kit::SharedObject::setStoreFolder("");  // the first game again
    EXPECT_EQ(rt::Conv<int32_t>::from(Script::loadData("scores", "best")), 3);
    EXPECT_TRUE(fs::exists(home / ".local/share/clattermoor/scores.json"));
}

}  // namespace
