// The instrument levels' sound behaviour on the shipped Drum scene: lanes, the marker, the
// recording of hits at their 10 ms positions, the end of the level with its game attributes, and
// time limits that are no positive number. Cases that need other attribute values than the
// shipped ones run a second copy of the behaviour beside the shipped one, which is switched off.

#include <cmath>
#include <limits>
#include <map>

#include "SceneSteps.h"
#include "behavior/Attribute.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "scripts/Design_1_1_Soundincurrentlevel.h"

namespace {

using com::vennic::behavior::Attribute;
using com::vennic::behavior::Behavior;
using com::vennic::behavior::Script;
using com::vennic::models::Actor;
using Level = scripts::Design_1_1_Soundincurrentlevel;

constexpr int32_t kSpace = 32, kUp = 38, kDown = 40;
constexpr int32_t kDrum = 0, kCowBell = 3;
const char* const kShipped = "Sound in current level";
const char* const kUnderTest = "Level under test";

class LevelSound : public gametest::SceneSteps {
protected:
    void SetUp() override {
        SceneSteps::SetUp();
        enter(kDrum);
    }

    std::shared_ptr<Level> shipped() const {
        auto b = sceneBehavior(kShipped);
        return b ? std::dynamic_pointer_cast<Level>(b->script) : nullptr;
    }

    // Switches the shipped behaviour off and starts a copy with the scene's attribute values,
    // those given (attribute key -> text as in the data files) replacing theirs.
    std::shared_ptr<Level> levelWith(const std::map<std::string, std::string>& values) {
        auto original = sceneBehavior(kShipped);
        if (!original) return nullptr;
        original->enabled = false;
        auto attributes = rt::StrMap::make();
        for (const auto& [id, value] : original->attributes->entries()) {
            auto a = value.as<Attribute>()->copy();
            if (auto given = values.find(id); given != values.end())
                a->value = rt::Value(given->second);
            attributes->set(id, rt::Value(a));
        }
        auto b = std::make_shared<Behavior>(
            rt::Value(rt::Ref(rt::Ref(), engine.get())), rt::Ref(rt::Ref(), engine.get()),
            original->ID, kUnderTest, original->classname, true, false, attributes, "scene", false);
        engine->behaviors->add(b);
        b->initScript(false);
        return std::dynamic_pointer_cast<Level>(b->script);
    }

    static std::vector<std::string> texts(const rt::ListRef& list) {
        std::vector<std::string> out;
        for (const auto& v : list->items()) out.push_back(rt::toText(v));
        return out;
    }
};

TEST_F(LevelSound, TheShippedDrumLevelMovesItsHeartByLaneAndFourPixelsPerTenthOfASecond) {
    auto level = shipped();
    ASSERT_TRUE(level);
    auto heart = level->_heart;
    ASSERT_TRUE(heart);
    EXPECT_EQ(level->_postion, 1);
    // The data's values reached the fields; scripts also read them by their display names.
    EXPECT_EQ(rt::toText(Script::getValueForScene(kShipped, "Scene time limit")), "16");
    EXPECT_EQ(rt::toText(Script::getValueForScene(kShipped, "Which game attribute 2")),
              "Level1_limit");
    EXPECT_EQ(rt::toText(Script::getValueForScene(kShipped, "postion 2")), "470");
    EXPECT_EQ(level->_s3thisscene, Script::getSound(5));
    EXPECT_TRUE(level->_Isthissceneloopingthesound);
    step();
    EXPECT_EQ(heart->getX(), 200);
    EXPECT_EQ(heart->getY(), 360);

    // Up and Down walk the three lanes and stop at their ends; the heart takes the lane's height
    // in the step of the key.
    struct Key {
        int32_t code;
        double lane, y;
    };
    const Key keys[] = {
        {kUp, 0, 250}, {kUp, 0, 250}, {kDown, 1, 360}, {kDown, 2, 470}, {kDown, 2, 470}};
    for (const auto& k : keys) {
        tap(k.code);
        EXPECT_EQ(level->_postion, k.lane) << "key " << k.code << " at step " << steps;
        EXPECT_EQ(heart->getY(), k.y) << "key " << k.code << " at step " << steps;
    }

    // Before the first hit nothing runs but the lanes and the seconds counter.
    step(100 - steps);
    EXPECT_EQ(level->_afawfawfawef, 1);
    EXPECT_EQ(heart->getX(), 200);
    EXPECT_EQ(level->_Time, 0);
    EXPECT_EQ(texts(level->_Looplist), std::vector<std::string>(44, "n"));
    EXPECT_TRUE(started.empty());

    // Space on lane 2 plays the Drum's third sound and leaves a note above the heart.
    auto noteType = Script::getActorType(38);
    ASSERT_TRUE(noteType);
    const double noteX = heart->getX(), noteY = heart->getYCenter() - 90;
    tap(kSpace);
    const int hitStep = steps;
    EXPECT_EQ(started, (std::vector<gametest::SoundStart>{{hitStep, 0, 5}}));
    auto notes = engine->getActorsOfType(noteType);
    ASSERT_EQ(notes->size(), 1);
    EXPECT_EQ(notes->front()->getX(), noteX);
    EXPECT_EQ(notes->front()->getY(), noteY);
    EXPECT_EQ(level->_Time, 1);
    EXPECT_TRUE(level->_Hasfirsthit);

    // From then on the marker steps 4 whole pixels every 100 ms (700 / 16 / 10 = 4.375, from the
    // rounded x each time).
    std::vector<double> moves;
    double x = heart->getX();
    for (int i = 0; i < 300; ++i) {
        step();
        if (heart->getX() != x) moves.push_back(heart->getX() - x);
        x = heart->getX();
    }
    EXPECT_EQ(moves, std::vector<double>(30, 4));
    EXPECT_EQ(heart->getX(), 320);
    EXPECT_EQ(heart->getY(), 470);
}

TEST_F(LevelSound, AThirtySecondLevelRecordsItsHitsAndHandsOverTheLiveListWhenItEnds) {
    auto level = levelWith({{"7", "30"}});
    ASSERT_TRUE(level);
    EXPECT_DOUBLE_EQ(level->_speed, 700.0 / 30);
    auto heart = level->_heart;
    ASSERT_TRUE(heart);
    auto before = engine->getGameAttribute("Level1");

    // The first hit plays lane 1's sound and starts the level, but records nothing.
    tap(kSpace);
    const int first = steps;
    EXPECT_EQ(level->_Time, 1);
    EXPECT_EQ(texts(level->_Looplist), std::vector<std::string>(44, "n"));
    // Five steps later: four ticks, then in the fifth step the tick before the key, so the hit
    // lands at 1 + 5 + 1 = 7.
    step(4);
    tap(kSpace);
    EXPECT_EQ(level->_Time, 7);
    EXPECT_EQ(rt::toText(level->_Looplist->get(7)), "2");
    EXPECT_TRUE(level->_Looplist->get(7).isInt());
    EXPECT_EQ(startsOf(10),
              (std::vector<gametest::SoundStart>{{first, 0, 10}, {first + 5, 1, 10}}));

    // Custom events are also messages by name; the 4th has no sound in the Drum scene.
    step();
    engine->behaviors->call2(kUnderTest, "_customEvent_s4", rt::List::make());
    EXPECT_EQ(level->_Time, 9);
    EXPECT_EQ(rt::toText(level->_Looplist->get(9)), "4");

    // 2 whole pixels per 100 ms (2.33 from the rounded x): 100 moves in 1000 steps.
    step(first + 1000 - steps);
    EXPECT_EQ(heart->getX(), 400);

    // The level ends 30 000 ms after the first hit: the recording (the list itself) and the
    // limit go into the game attributes, and the switch to the next scene starts.
    step(first + 2999 - steps);
    EXPECT_EQ(engine->getGameAttribute("Level1").as<rt::List>(), before.as<rt::List>());
    EXPECT_FALSE(engine->isTransitioning());
    step();
    auto stored = engine->getGameAttribute("Level1").as<rt::List>();
    EXPECT_EQ(stored, level->_Looplist);
    EXPECT_EQ(stored->size(), 44 + 3000);
    EXPECT_EQ(rt::toText(engine->getGameAttribute("Level1_limit")), "30");
    EXPECT_TRUE(engine->isTransitioning());
    EXPECT_EQ(engine->sceneToEnter, kCowBell);
    EXPECT_EQ(rt::toText(stored->get(stored->size() - 1)), "o");
}

TEST_F(LevelSound, WithTheLoopingFlagOffTheRecordingHoldsOnlyPlaceholdersAndTicks) {
    auto level = levelWith({{"4", "false"}, {"7", "1"}});
    ASSERT_TRUE(level);
    tap(kSpace);
    const int first = steps;
    tap(kUp);
    tap(kSpace);
    step(3);
    tap(kDown);
    tap(kDown);
    tap(kSpace);
    EXPECT_EQ(startsOf(10).size(), 1u);
    EXPECT_EQ(startsOf(1).size(), 1u);
    EXPECT_EQ(startsOf(5).size(), 1u);
    step(first + 100 - steps);
    auto stored = engine->getGameAttribute("Level1").as<rt::List>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 44 + 100);
    for (int i = 0; i < stored->size(); ++i)
        EXPECT_EQ(rt::toText(stored->get(i)), i < 44 ? "n" : "o") << i;
    EXPECT_EQ(rt::toText(engine->getGameAttribute("Level1_limit")), "1");
}

TEST_F(LevelSound, ATimeLimitThatIsNoPositiveNumberEndsTheLevelAtItsFirstHit) {
    // An endless or NaN speed leaves the marker where it is; a finite negative one moves it left.
    struct Case {
        const char* limit;
        double speed, xAfterMove;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0", inf, 200}, {"-0", -inf, 200}, {"", std::nan(""), 200}, {"-5", -140, 186}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("limit \"") + c.limit + "\"");
        enter(kDrum);
        rt::TraceCapture traces;
        auto level = levelWith({{"7", c.limit}});
        ASSERT_TRUE(level);
        if (std::isnan(c.speed))
            EXPECT_TRUE(std::isnan(level->_speed));
        else
            EXPECT_EQ(level->_speed, c.speed);
        EXPECT_TRUE(traces.contains("Scene time limit is not positive"));
        auto heart = level->_heart;
        ASSERT_TRUE(heart);

        // The marker's task runs with the seconds counter every tenth second: hit just before
        // one, so that the marker's move comes in the step after the hit, with the level's end.
        while (level->_afawfawfawef < 1) step();
        step(8);
        tap(kSpace);
        EXPECT_FALSE(engine->isTransitioning());
        step();
        EXPECT_EQ(traces.contains("Marker position is not a finite number"),
                  !std::isfinite(c.speed));
        EXPECT_EQ(heart->getX(), c.xAfterMove);
        EXPECT_EQ(engine->getGameAttribute("Level1").as<rt::List>(), level->_Looplist);
        EXPECT_TRUE(engine->isTransitioning()) << "the level ends in the step after its first hit";
        EXPECT_EQ(engine->sceneToEnter, kCowBell);
    }
}

TEST_F(LevelSound, ALaneHeightThatIsNoNumberLeavesTheHeartWhereItIs) {
    auto level = levelWith({{"18", ""}});
    ASSERT_TRUE(level);
    ASSERT_TRUE(std::isnan(level->_postion0));
    rt::TraceCapture traces;
    tap(kUp);
    EXPECT_EQ(level->_postion, 0);
    EXPECT_EQ(level->_heart->getY(), 360);
    EXPECT_TRUE(traces.contains("Marker position is not a finite number"));
    tap(kDown);
    EXPECT_EQ(level->_heart->getY(), 360);
}

TEST_F(LevelSound, ASwitchedOffLevelIgnoresKeysAndTime) {
    auto b = sceneBehavior(kShipped);
    ASSERT_TRUE(b);
    auto level = shipped();
    b->enabled = false;
    level->_heart->setY(100);
    tap(kUp);
    tap(kSpace);
    step(200);
    EXPECT_EQ(level->_postion, 1);
    EXPECT_EQ(level->_heart->getY(), 100) << "the lane is not applied";
    EXPECT_FALSE(level->_Hasfirsthit);
    EXPECT_EQ(level->_afawfawfawef, 0);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(engine->isTransitioning());
}

TEST_F(LevelSound, ARecordingThatIsNoListIsTracedOnceAndTheLevelStillPlays) {
    auto level = levelWith({{"7", "1"}});
    ASSERT_TRUE(level);
    rt::setField(*level, "_Looplist", rt::Value("not a list"));
    ASSERT_FALSE(level->_Looplist);
    rt::TraceCapture traces;
    tap(kSpace);
    step(3);
    tap(kSpace);
    step(100);
    EXPECT_EQ(startsOf(10).size(), 2u);
    int told = 0;
    for (const auto& line : traces.lines())
        told += line.message.find("loop list is no list") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(engine->getGameAttribute("Level1").isNull())
        << "the level ended and stored what it had";
    EXPECT_EQ(engine->sceneToEnter, kCowBell);
}

}  // namespace
