// The closing scene's playback of the six levels' recordings, on the shipped FINAL scene: which
// recordings count as played, which sound each value plays on which channel and at which step,
// the rewinding by each level's time limit, and recordings that are no list or hold entries that
// are no sound's value.

#include "SceneSteps.h"
#include "behavior/Script.h"
#include "scripts/Design_3_3_Completesounds.h"

namespace {

using com::vennic::behavior::Script;
using gametest::SoundStart;
using Playback = scripts::Design_3_3_Completesounds;

constexpr int32_t kFinal = 8;
const char* const kRecordings[] = {"Level1", "Level 2", "Level3", "Level4", "Level5", "Level6"};
const char* const kLimits[] = {"Level1_limit", "Level2_limit", "Level3_limit",
                               "level4_limit", "Level5_limit", "level6_limit"};

// A recording of `length` positions: "o" everywhere but at the positions given.
rt::ListRef recording(int length, const std::vector<std::pair<int, rt::Value>>& at) {
    auto list = rt::List::make(std::vector<rt::Value>(static_cast<size_t>(length), rt::Value("o")));
    for (const auto& [i, v] : at) list->set(i, v);
    return list;
}

class ClosingPlayback : public gametest::SceneSteps {
protected:
    // Sets a level's game attributes (1 to 6) before the closing scene starts.
    void level(int n, const rt::Value& recorded, const rt::Value& limit) {
        engine->setGameAttribute(kRecordings[n - 1], recorded);
        engine->setGameAttribute(kLimits[n - 1], limit);
    }

    std::shared_ptr<Playback> playback() const {
        auto b = sceneBehavior("Complete sounds");
        return b ? std::dynamic_pointer_cast<Playback>(b->script) : nullptr;
    }
};

TEST_F(ClosingPlayback, EachLevelPlaysItsOwnSoundsOnItsOwnOutput) {
    for (int n = 1; n <= 6; ++n)
        level(n,
              rt::Value(recording(
                  20, {{n, rt::Value(1)}, {n + 6, rt::Value(2)}, {n + 12, rt::Value(3)}})),
              rt::Value(10));
    enter(kFinal);
    ASSERT_TRUE(playback());
    step(20);
    // The values 1, 2 and 3 of each level, the numbered outputs of levels 1 to 4, and the first
    // free channel for levels 5 and 6 (its earlier sounds still hold theirs).
    const std::vector<SoundStart> expected = {
        {1, 1, 1},  {2, 2, 59},  {3, 3, 49},  {4, 4, 54},  {5, 0, 74},  {6, 5, 69},
        {7, 1, 10}, {8, 2, 60},  {9, 3, 50},  {10, 4, 55}, {11, 6, 75}, {12, 7, 70},
        {13, 1, 5}, {14, 2, 61}, {15, 3, 51}, {16, 4, 56}, {17, 8, 66}, {18, 9, 71},
    };
    EXPECT_EQ(started, expected);
    EXPECT_DOUBLE_EQ(engine->channels[3]->volume, 0.5);
    ASSERT_TRUE(engine->channels[3]->transform);
    EXPECT_DOUBLE_EQ(engine->channels[3]->transform->volume, 0.5)
        << "level 3 is heard at half volume";
    EXPECT_DOUBLE_EQ(engine->channels[4]->transform->volume, 1);
}

TEST_F(ClosingPlayback,
       ARecordingWithTwoAtPositionFiveAndALimitOfOneSecondPlaysEveryThousandMilliseconds) {
    level(1, rt::Value(recording(150, {{5, rt::Value(2)}})), rt::Value(1));
    enter(kFinal);
    step(250);
    EXPECT_EQ(started, (std::vector<SoundStart>{{5, 1, 10}, {105, 1, 10}, {205, 1, 10}}));
    auto p = playback();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_currentTime1, 50) << "rewound at step 200";
    EXPECT_EQ(rt::toText(Script::getValueForScene("Complete sounds", "current Time_1")), "50");
}

TEST_F(ClosingPlayback, ALimitOfZeroReplaysPositionOneOfLevelOneEveryStepAndPlaysLevelTwoOnce) {
    level(1, rt::Value(recording(10, {{1, rt::Value(3)}})), rt::Value(0));
    level(2, rt::Value(recording(40, {{1, rt::Value(1)}, {39, rt::Value(2)}})), rt::Value(0));
    enter(kFinal);
    step(300);
    std::vector<SoundStart> levelOne;
    for (int s = 1; s <= 300; ++s) levelOne.push_back({s, 1, 5});
    EXPECT_EQ(startsOf(5), levelOne);
    EXPECT_EQ(startsOf(59), (std::vector<SoundStart>{{1, 2, 59}}));
    EXPECT_EQ(startsOf(60), (std::vector<SoundStart>{{39, 2, 60}}));
    auto p = playback();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_currentTime1, 0);
    EXPECT_EQ(p->_currenttime2, 300) << "level 2 walks on past its end";
}

TEST_F(ClosingPlayback, SixRecordingsWithoutTicksLeaveTheSceneSilentButChannelThreeAtHalfVolume) {
    // The shipped starting attributes: six empty lists and six limits of 0. A recording made with
    // the looping flag off has placeholders only before its ticks; without a tick nothing counts.
    level(4, rt::Value(rt::List::make(std::vector<rt::Value>(44, rt::Value("n")))), rt::Value(0));
    rt::TraceCapture traces;
    enter(kFinal);
    auto p = playback();
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(engine->channels[3]->volume, 0.5);
    step(200);
    EXPECT_TRUE(started.empty());
    for (double position : {p->_currentTime1, p->_currenttime2, p->_CT3, p->_CT4, p->_CT5, p->_CT6})
        EXPECT_EQ(position, 0);
    for (const auto& line : traces.lines())
        EXPECT_EQ(line.message.find("recording"), std::string::npos) << line.message;
}

TEST_F(ClosingPlayback, EntriesThatAreNoValueOneToThreeAndRecordingsThatAreNoListPlayNothing) {
    // Level 1 holds every kind of entry a recording can hold besides 1 to 3, and numbers in other
    // forms; level 2's attribute was never set, level 3's holds a number, level 4's the text "o".
    level(1,
          rt::Value(recording(16, {{1, rt::Value("n")},
                                   {2, rt::Value()},
                                   {3, rt::Value(4)},
                                   {4, rt::Value(5)},
                                   {5, rt::Value(6)},
                                   {6, rt::Value(0)},
                                   {7, rt::Value(-1)},
                                   {8, rt::Value("1")},
                                   {9, rt::Value(true)},
                                   {10, rt::Value(rt::List::make({rt::Value(1)}))},
                                   {11, rt::Value(3.0)}})),
          rt::Value(1));
    // A hole past the end of a written list, as a recorded hit leaves it.
    engine->getGameAttribute("Level1").as<rt::List>()->set(20, rt::Value(1));
    engine->gameAttributes->remove("Level 2");
    level(3, rt::Value(7), rt::Value(1));
    level(4, rt::Value("o"), rt::Value(1));
    rt::TraceCapture traces;
    enter(kFinal);
    step(30);
    EXPECT_EQ(started, (std::vector<SoundStart>{{11, 1, 5}, {20, 1, 1}}))
        << "texts, Bools, lists, holes, 0, -1 and 4 to 6 play nothing";
    for (const char* name :
         {"\"Level 2\" is no list: null", "\"Level3\" is no list: 7", "\"Level4\" is no list: o"})
        EXPECT_TRUE(traces.contains(name)) << name;
    auto p = playback();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_currenttime2, 0);
    EXPECT_EQ(p->_CT3, 0);
}

}  // namespace
