// The scripting functions of timers and game attributes on the headless engine: tasks made by
// name, the game attributes, and saving and loading them and single values in a local store
// folder of the test's own.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ApiHarness.h"
#include "behavior/TimedTask.h"
#include "engine/core/StoreFolder.h"
#include "kit/store/SharedObject.h"

using namespace apitest;
using com::vennic::behavior::TimedTask;
using rt::Value;

namespace {

// Each test gets a new fixture, so a store folder of its own and an empty `outcomes`; files saved
// by one test never reach another.
class TimerFunctions : public ApiHarness {
protected:
    // Members are set up in the order they are declared, and `dir` binds to `store.dir`, so
    // `store` must stay declared above `dir`.
    StoreFolder store{"clatter-api-"};
    const std::filesystem::path& dir = store.dir;
    // Every callback made by `recorder()` appends here, so a test checks both how many callbacks
    // came and their order, e.g. `{true, false}`.
    std::vector<bool> outcomes;

    // A completion callback that records what it is told.
    rt::FunctionRef recorder() {
        // The lambda keeps `this`, so a callback must not be called after the fixture is gone.
        return rt::fn([this](bool ok) { outcomes.push_back(ok); });
    }
    // Forgets the stores opened so far, so that the next open reads the file.
    void reopenStores() { store.use(); }
    // Reads the store's file through the same name mapping the store uses, and returns all its
    // bytes, so a test can compare the file before and after a save.
    std::string fileText(const std::string& store) const {
        std::ifstream in(dir / kit::SharedObject::fileNameFor(store));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The time is cut toward zero, not rounded: 999.9 gives an interval of 999. Each call appends its
// task to `engine->tasks`. A task made by name has no actor.
TEST_F(TimerFunctions, TasksByNameCutTheirTimeAndAreTheOnesTheEngineRuns) {
    struct Case {
        const char* function;
        Value time;
        int32_t interval;
        bool repeats;
    };
    const Case cases[] = {
        {"runLater", Value(999.9), 999, false},
        {"runLater", Value(0), 0, false},
        {"runPeriodically", Value(10.0), 10, true},
        {"runPeriodically", Value(25), 25, true},
        {"runLater", Value(), 0, false},  // a missing time is 0
    };
    // The callback ignores its argument, and one callback serves every case.
    auto f = rt::fn([](Value) {});
    for (const Case& c : cases) {
        // `byName` calls the script function by its name with these arguments; `as<TimedTask>()`
        // is null when the result is not a task.
        auto task = byName(c.function, {c.time, Value(f)}).as<TimedTask>();
        ASSERT_TRUE(task) << c.function;
        EXPECT_EQ(task->interval, c.interval) << c.function;
        EXPECT_EQ(task->repeats, c.repeats) << c.function;
        EXPECT_EQ(task->actor, nullptr);
        ASSERT_FALSE(engine->tasks.empty());
        // The newest task is at the back, so the value returned is the very object the engine will
        // run.
        EXPECT_EQ(engine->tasks.back(), task) << "the very task the engine holds";
    }
    // The step size of 10 must agree whether it is read directly or by name.
    EXPECT_EQ(Script::getStepSize(), 10);
    EXPECT_EQ(byName("getStepSize").asInt(), 10);
}

// The callback is not run inside `runLater`; the first `frame(15)` runs it once and passes the
// task itself. A one-shot task then leaves `engine->tasks`, so the second frame adds no call.
TEST_F(TimerFunctions, ADelayOfZeroRunsInTheNextStepWithTheTaskItself) {
    std::vector<TimedTask*> calls;
    auto task = Script::runLater(
        0, rt::fn([&calls](std::shared_ptr<TimedTask> t) { calls.push_back(t.get()); }));
    ASSERT_TRUE(task);
    EXPECT_TRUE(calls.empty());
    frame(15);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], task.get());
    frame(15);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::count(engine->tasks.begin(), engine->tasks.end(), task), 0);
}

// A null function and a text value both give no task. The task list stays the same size, and each
// refused call leaves exactly one trace line, so two in all.
TEST_F(TimerFunctions, ATaskWithoutAFunctionIsNotMade) {
    rt::TraceCapture trace;
    const size_t before = engine->tasks.size();
    EXPECT_EQ(Script::runLater(10, nullptr), nullptr);
    EXPECT_TRUE(byName("runPeriodically", {Value(10), Value("not a function")}).isNull());
    EXPECT_EQ(engine->tasks.size(), before);
    EXPECT_EQ(trace.lines().size(), 2u);
}

// An unset name reads as none. A stored list is the same object when read back. Names may hold
// spaces, and values land in `engine->gameAttributes`.
TEST_F(TimerFunctions, GameAttributesAreSetAndReadByName) {
    EXPECT_TRUE(Script::getGameAttribute("unset").isNull());
    auto list = rt::List::make({Value(1), Value("a")});
    byName("setGameAttribute", {Value("Level 2"), Value(list)});
    EXPECT_EQ(byName("getGameAttribute", {Value("Level 2")}).as<rt::List>(), list)
        << "kept by reference";
    Script::setGameAttribute("Level1_limit", Value(12.5));
    EXPECT_EQ(Script::getGameAttribute("Level1_limit").asFloat(), 12.5);
    EXPECT_EQ(engine->gameAttributes->get("Level1_limit").asFloat(), 12.5);
}

// A load writes back every saved name and keeps names the file lacks ("New"). Each value keeps its
// kind: 1 and 2 stay ints, 30.0 stays a float, and a none element stays none.
TEST_F(TimerFunctions, ASavedGameLoadsBackWithItsIntsAndKeepsNewerAttributes) {
    Script::setGameAttribute(
        "Level1", Value(rt::List::make({Value("n"), Value("o"), Value(1), Value(), Value(2)})));
    Script::setGameAttribute("Level1_limit", Value(30.0));
    Script::saveGame("clatter", recorder());
    EXPECT_EQ(outcomes, std::vector<bool>{true});

    // Overwritten after the save, so the load must visibly put the saved list back.
    Script::setGameAttribute("Level1", Value(0));
    Script::setGameAttribute("New", Value(7));
    // Without this the load could use the store already open in memory instead of reading the
    // file.
    reopenStores();
    outcomes.clear();
    byName("loadGame", {Value("clatter"), Value(recorder())});
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "called once, with true";

    auto level = Script::getGameAttribute("Level1").as<rt::List>();
    ASSERT_TRUE(level);
    ASSERT_EQ(level->size(), 5);
    EXPECT_EQ(level->get(0).asText(), "n");
    EXPECT_EQ(level->get(1).asText(), "o");
    ASSERT_TRUE(level->get(2).isInt());
    EXPECT_EQ(level->get(2).asInt(), 1);
    EXPECT_TRUE(level->get(3).isNull());
    ASSERT_TRUE(level->get(4).isInt());
    EXPECT_EQ(level->get(4).asInt(), 2);
    ASSERT_TRUE(Script::getGameAttribute("Level1_limit").isFloat());
    EXPECT_EQ(Script::getGameAttribute("Level1_limit").asFloat(), 30.0);
    EXPECT_EQ(Script::getGameAttribute("New").asInt(), 7) << "an attribute the store lacks stays";

    // Without a callback nothing is told and nothing fails.
    Script::loadGame("clatter");
    // Loading a store that was never saved still reports true.
    Script::loadGame("never-saved", recorder());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}))
        << "a store never written is empty, not damaged";
}

// Any one unsavable value under "Player" fails the whole save. The callback gets false, one trace
// line starts with the flush error, and the file keeps its old bytes, so the changed "Level1" is
// not written either.
TEST_F(TimerFunctions, AnAttributeTheStoreCannotHoldFailsTheSaveAndKeepsTheOldFile) {
    Script::setGameAttribute("Level1", Value(rt::List::make({Value("o"), Value(3)})));
    Script::saveGame("clatter", recorder());
    // The bytes of the one good save, against which every failed save is compared.
    const std::string before = fileText("clatter");
    ASSERT_NE(before.find("Level1"), std::string::npos);

    auto loop = rt::List::make({Value(1)});
    loop->push(Value(loop));  // a list that holds itself
    auto map = rt::StrMap::make();
    // The sprite sits one level down, so the check must look inside maps and not only at the top
    // value.
    map->set("who", Value(std::make_shared<kit::Sprite>()));
    const std::pair<const char*, Value> unsavable[] = {
        {"a display object", Value(std::make_shared<kit::Sprite>())},
        {"a function", Value(rt::fn([] {}))},
        {"a function inside a list", Value(rt::List::make({Value(rt::fn([] {}))}))},
        {"a display object inside a map", Value(map)},
        {"a list that holds itself", Value(loop)},
    };
    for (const auto& [what, value] : unsavable) {
        Script::setGameAttribute("Player", value);
        // Changing "Level1" each round means a partly written file would differ from `before`.
        Script::setGameAttribute("Level1", Value(rt::List::make({Value("changed")})));
        outcomes.clear();
        rt::TraceCapture trace;
        Script::saveGame("clatter", recorder());
        EXPECT_EQ(outcomes, std::vector<bool>{false}) << what;
        ASSERT_EQ(trace.lines().size(), 1u) << what;
        // `rfind(prefix, 0) == 0` tests that the message starts with the prefix.
        EXPECT_EQ(trace.lines()[0].message.rfind("Error: Failed to flush save file: ", 0), 0u)
            << trace.lines()[0].message;
        EXPECT_EQ(fileText("clatter"), before) << what << ": the old file stays whole";
        // Each round starts from stores read fresh from disk, not from the state of the failed
        // save.
        reopenStores();
    }
    // Drops the list's hold on itself once the saves are done.
    loop->clear();

    Script::loadGame("clatter", recorder());
    // Every failed save left the first file, so its "o" comes back.
    EXPECT_EQ(Script::getGameAttribute("Level1").as<rt::List>()->get(0).asText(), "o");
}

// A save copies the values as they are at that moment, nested lists included. Changes made in
// place afterwards, here "o" and 2, reach neither the store nor the loaded game.
TEST_F(TimerFunctions, AListChangedAfterTheSaveLeavesTheSavedGameAsItWas) {
    auto level = rt::List::make({Value("n"), Value(rt::List::make({Value(1)}))});
    Script::setGameAttribute("Level1", Value(level));
    Script::saveGame("clatter", recorder());
    level->push(Value("o"));  // changed in place after the save
    level->get(1).as<rt::List>()->push(Value(2));

    Script::loadGame("clatter", recorder());  // the store is still open in this run
    // The loaded list is a new object, built from the saved copy.
    auto loaded = Script::getGameAttribute("Level1").as<rt::List>();
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, level);
    EXPECT_EQ(rt::toText(Value(loaded)), "[n,[1]]");

    // The loaded list is the game's own: changing it and flushing the store for another value
    // does not write it.
    loaded->push(Value("x"));
    // This flushes the "clatter" store again, yet the "x" pushed onto the loaded list is not in
    // it, so the saved game still reads "[n,[1]]".
    Script::saveData("clatter", "other", Value(1), recorder());
    reopenStores();
    Script::loadGame("clatter", recorder());
    EXPECT_EQ(rt::toText(Script::getGameAttribute("Level1")), "[n,[1]]");
    // Four successes, in order: save, load, `saveData`, load.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true, true}));
}

TEST_F(TimerFunctions, ADamagedStoreLoadsNothingAndReportsFalse) {
    {
        // Writes cut-short text under the store's own file name. The inner scope closes the
        // stream, so the text is on disk before the store reads it.
        std::ofstream out(dir / kit::SharedObject::fileNameFor("clatter"));
        out << "{\"Level1\": [\"n\", ";  // cut short
    }
    // Set beforehand so the test can show that a failed load leaves the attributes as they were.
    Script::setGameAttribute("Level1", Value(4));
    rt::TraceCapture trace;
    Script::loadGame("clatter", recorder());
    // `loadData` on the same damaged store gives none and a second false.
    EXPECT_EQ(Script::loadData("clatter", "Level1", recorder()).isNull(), true);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_EQ(Script::getGameAttribute("Level1").asInt(), 4);
    EXPECT_TRUE(trace.contains("damaged"));
}

// A none value saves as true but then checks as absent. An unknown tag also checks false, and
// loading it reports success with a none value.
TEST_F(TimerFunctions, SingleValuesAreSavedCheckedAndLoadedByTag) {
    Script::saveData("scores", "best", Value(120), recorder());
    Script::saveData("scores", "empty", Value(), recorder());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    // Reopened so the checks and loads read what reached the file.
    reopenStores();
    EXPECT_TRUE(Script::checkData("scores", "best"));
    EXPECT_FALSE(Script::checkData("scores", "empty")) << "saved as none";
    EXPECT_FALSE(byName("checkData", {Value("scores"), Value("never")}).asBool());

    // The callback hears before the value is returned.
    bool told = false;
    // `told` is set only by the callback, so seeing it true right after the call shows the
    // callback ran before `loadData` returned.
    Value got = Script::loadData("scores", "never", rt::fn([&told](bool ok) { told = ok; }));
    EXPECT_TRUE(told);
    EXPECT_TRUE(got.isNull());
    // Called by name without a callback, it still returns the saved int.
    EXPECT_EQ(byName("loadData", {Value("scores"), Value("best")}).asInt(), 120);
}

// An empty store name fails each of the five calls. The four calls with callbacks report false,
// `checkData` returns false, each call leaves one trace line, and no file is made in the folder.
TEST_F(TimerFunctions, AStoreNameNoStoreCanHaveFailsEveryCall) {
    rt::TraceCapture trace;
    Script::saveGame("", recorder());
    Script::loadGame("", recorder());
    Script::saveData("", "t", Value(1), recorder());
    EXPECT_TRUE(Script::loadData("", "t", recorder()).isNull());
    EXPECT_FALSE(Script::checkData("", "t"));
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(trace.lines().size(), 5u);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
