// The outside-service and mobile functions called by name, as scripts call them: each has its
// fixed arity and answers as on a machine without the service, whatever arguments it is given.

#include <cmath>

#include "engine/api/ApiHarness.h"

using namespace apitest;
using rt::Value;

namespace {

// One row per service function: how many arguments it declares, a well-formed call, and the fixed
// answer.
struct Service {
    const char* name;
    int arity;
    std::vector<Value> args;  // well-formed arguments
    Value result;             // null: no result
};

// Built once on first use and shared by every test below.
const std::vector<Service>& services() {
    static const std::vector<Service> table = {
        {"newgroundsShowAd", 0, {}, {}},
        {"newgroundsSetMedalPosition", 2, {Value(10), Value(20)}, {}},
        {"newgroundsUnlockMedal", 1, {Value("medal")}, {}},
        {"newgroundsSubmitScore", 2, {Value("board"), Value(12.5)}, {}},
        {"newgroundsShowScore", 1, {Value("board")}, {}},
        {"newgroundsHelper", 1, {Value(rt::List::make())}, {}},
        {"kongregateInitAPI", 0, {}, {}},
        {"kongregateSubmitStat", 2, {Value("stat"), Value(3.0)}, {}},
        {"kongregateIsGuest", 0, {}, Value(true)},
        {"kongregateGetUsername", 0, {}, Value("Guest")},
        {"kongregateGetUserID", 0, {}, Value(0)},
        {"initGooglePlayGames", 0, {}, {}},
        {"stopGooglePlayGames", 0, {}, {}},
        {"getGPGConnectionInfo", 1, {Value(1)}, Value(false)},
        {"showGPGAchievements", 0, {}, {}},
        {"showGPGLeaderboards", 0, {}, {}},
        {"showGPGLeaderboard", 1, {Value("board")}, {}},
        {"showGPGQuests", 0, {}, {}},
        {"unlockGPGAchievement", 1, {Value("ach")}, {}},
        {"incrementGPGAchievement", 2, {Value("ach"), Value(2)}, {}},
        {"submitGPGScore", 2, {Value("x"), Value(5)}, {}},
        {"updateGPGEvent", 2, {Value("event"), Value(1)}, {}},
        {"gameCenterInitialize", 0, {}, {}},
        {"gameCenterIsAuthenticated", 0, {}, Value(false)},
        {"gameCenterGetPlayerName", 0, {}, Value("None")},
        {"gameCenterGetPlayerID", 0, {}, Value("None")},
        {"gameCenterShowLeaderboard", 1, {Value("cat")}, {}},
        {"gameCenterShowAchievements", 0, {}, {}},
        {"gameCenterSubmitScore", 2, {Value(99.0), Value("cat")}, {}},
        {"gameCenterSubmitAchievement", 2, {Value("ach"), Value(50.0)}, {}},
        {"gameCenterResetAchievements", 0, {}, {}},
        {"gameCenterShowBanner", 2, {Value("title"), Value("message")}, {}},
        {"showAlert", 2, {Value("title"), Value("message")}, {}},
        {"vibrate", 1, {Value(0.5)}, {}},
        {"showKeyboard", 0, {}, {}},
        {"hideKeyboard", 0, {}, {}},
        {"setKeyboardText", 1, {Value("text")}, {}},
        {"setIconBadgeNumber", 1, {Value(3)}, {}},
    };
    return table;
}

// Calls by name through the same static dispatch scripts use, passing the arguments as a span over
// the vector.
Value call(const char* name, const std::vector<Value>& args) {
    return rt::callStatic(Script::staticClass(), name,
                          std::span<const Value>(args.data(), args.size()));
}

class ServiceFunctions : public ApiHarness {};

// The function count is taken before the calls. After them, an equal count plus no trace lines
// shows the calls scheduled nothing and reported nothing.
TEST_F(ServiceFunctions, EachAnswersItsFixedResultWithItsArityAndChangesNothing) {
    rt::TraceCapture trace;
    const size_t tasks = engine->tasks.size();
    for (const Service& s : services()) {
        const rt::StaticMethodInfo* m = Script::staticClass().findStaticMethod(s.name);
        ASSERT_NE(m, nullptr) << s.name;
        EXPECT_EQ(m->arity, s.arity) << s.name;
        const Value got = call(s.name, s.args);
        // The kind checks make sure a text answer stays text and an Int stays an Int, e.g.
        // kongregateGetUserID's 0 or gameCenterGetPlayerName's "None".
        EXPECT_TRUE(Script::sameAs(got, s.result)) << s.name << " gave " << rt::toText(got);
        EXPECT_EQ(got.isText(), s.result.isText()) << s.name;
        EXPECT_EQ(got.isInt(), s.result.isInt()) << s.name;
    }
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(engine->tasks.size(), tasks);
}

// Every call returns a fresh empty list. Pushing into one returned list leaves the next call,
// including the direct C++ one, empty.
TEST_F(ServiceFunctions, TheQuestListIsANewEmptyListAtEachCall) {
    ASSERT_NE(Script::staticClass().findStaticMethod("getCompletedGPGQuests"), nullptr);
    EXPECT_EQ(Script::staticClass().findStaticMethod("getCompletedGPGQuests")->arity, 0);
    const Value first = call("getCompletedGPGQuests", {});
    const Value second = call("getCompletedGPGQuests", {});
    ASSERT_TRUE(first.as<rt::List>());
    ASSERT_TRUE(second.as<rt::List>());
    EXPECT_EQ(first.as<rt::List>()->size(), 0);
    EXPECT_NE(first.as<rt::List>(), second.as<rt::List>());
    first.as<rt::List>()->push(Value("quest"));
    EXPECT_EQ(Script::getCompletedGPGQuests()->size(), 0);
}

TEST_F(ServiceFunctions, WrongArgumentsNeverThrowAndGiveTheSameResult) {
    // Too few, too many, nulls, a list, NaN, a Boolean and numeric-looking text, all sent to every
    // service regardless of its arity.
    const std::vector<std::vector<Value>> wrong = {
        {},
        {Value(), Value(), Value()},
        {Value(rt::List::make()), Value(std::nan("")), Value(true), Value("extra")},
        {Value("not a number"), Value("7"), Value(-1.9)},
    };
    for (const Service& s : services())
        for (const auto& args : wrong) {
            Value got;
            EXPECT_NO_THROW(got = call(s.name, args)) << s.name;
            // Whatever the arguments, each service returns the same result as its well-formed call
            // in the table.
            EXPECT_TRUE(Script::sameAs(got, s.result)) << s.name << " gave " << rt::toText(got);
        }
}

}  // namespace
