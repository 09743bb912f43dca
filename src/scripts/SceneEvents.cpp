#include "scripts/SceneEvents.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "behavior/Behavior.h"
#include "behavior/TimedTask.h"
#include "graphics/G.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"

namespace scripts {

namespace {

using com::vennic::behavior::Script;
using com::vennic::behavior::TimedTask;
using com::vennic::graphics::G;
using com::vennic::models::Actor;
using com::vennic::models::GameModel;

// Angles in radians, as the actors take them.
constexpr double kDeg5 = 0.08726646259971389;
constexpr double kDeg10 = 0.17453292519942779;
constexpr double kDeg30 = 0.5235987755982834;

constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kTextFont = 17;

using Task = std::shared_ptr<TimedTask>;

// Traces a step that the scene's data cannot carry out, in the form a failing listener is
// traced; the sheet's function goes on without that step.
void traceFault(const Script& sheet, const std::string& what) {
    rt::trace("Engine", 0, sheet.classInfo()->name() + ": " + what);
}

// Runs `step` on the scene's actor of that id; a scene that lacks the actor is traced.
template <class F>
void withActor(const Script& sheet, int32_t actorID, F step) {
    if (auto actor = Script::getActor(actorID)) return step(*actor);
    traceFault(sheet, "scene " + Script::getCurrentSceneName() + " has no actor " +
                          std::to_string(actorID));
}

void turn(const Script& sheet, int32_t actorID, double radians) {
    withActor(sheet, actorID, [radians](Actor& a) { a.rotate(radians); });
}

void animate(const Script& sheet, int32_t actorID, const char* animation) {
    withActor(sheet, actorID, [animation](Actor& a) { a.setAnimation(animation); });
}

void animateAll(const Script& sheet, std::initializer_list<std::pair<int32_t, const char*>> steps) {
    for (const auto& step : steps) animate(sheet, step.first, step.second);
}

// Leaves for the game's scene of that id (its own id, as the game model holds it) through a
// fade-out and a fade-in of the given seconds, both of `color`.
void switchTo(const Script& sheet, int32_t sceneID, double fadeOut, double fadeIn, int32_t color) {
    const auto& scenes = GameModel::get()->scenes;
    auto found = scenes.find(sceneID);
    if (found == scenes.end() || !found->second)
        return traceFault(sheet, "the game has no scene " + std::to_string(sceneID));
    Script::switchScene(found->second->getID(), Script::createFadeOut(fadeOut, color),
                        Script::createFadeIn(fadeIn, color));
}

// A Space listener that runs `action` on the press (onPress) or on the release of Space, while
// the sheet is enabled.
template <class F>
void onSpace(Script& sheet, bool onPress, F action) {
    sheet.addKeyStateListener(
        "space", sheet.fn([&sheet, onPress, action](bool pressed, bool released, rt::ListRef) {
            if (!sheet.behaviorEnabled()) return;
            if (onPress ? pressed : released) action();
        }));
}

// The font and lines of text that a drawing listener draws every frame while the sheet is on.
struct Line {
    const char* text;
    double x, y;
};
void drawText(Script& sheet, std::initializer_list<Line> lines) {
    std::vector<Line> kept(lines);
    sheet.addWhenDrawingListener(
        nullptr, sheet.fn([&sheet, kept](std::shared_ptr<G> g, double, double, rt::ListRef) {
            if (!sheet.behaviorEnabled() || !g) return;
            g->setFont(Script::getFont(kTextFont));
            for (const Line& line : kept) g->drawString(line.text, line.x, line.y);
        }));
}

}  // namespace

SceneEvents_0::SceneEvents_0(int32_t placeholder, const rt::Value& engine)
    : SceneScript(placeholder, engine) {
    CLATTER_SCENE_EVENTS_0_FIELDS(CLATTER_FIELD_NAME)
}

void SceneEvents_0::init() {
    animateAll(*this, {{8, "1"}, {9, "2"}});
    onSpace(*this, false, [this] { turn(*this, 5, kDeg30); });
    onSpace(*this, true, [this] { turn(*this, 5, -kDeg30); });
}

void SceneEvents_2::init() {
    animateAll(*this, {{3, "1"}, {4, "2"}, {7, "1"}, {6, "2"}, {11, "1"}, {12, "2"}});
}

void SceneEvents_3::init() {
    animateAll(*this, {{6, "1"}, {5, "2"}});
    onSpace(*this, true, [this] { turn(*this, 3, kDeg30); });
    onSpace(*this, false, [this] { turn(*this, 3, -kDeg30); });
}

void SceneEvents_4::init() {
    setVolumeForAllSounds(0.5);
    loopSound(getSound(79));
    // Every two seconds the title art tips back for one second.
    runPeriodically(2000, fn([this](Task) {
                        if (!behaviorEnabled()) return;
                        turn(*this, 1, -kDeg10);
                        runLater(1000, fn([this](Task) { turn(*this, 1, kDeg10); }));
                    }));
    onSpace(*this, true, [this] {
        stopAllSounds();
        setVolumeForAllSounds(1.0);
        switchTo(*this, 0, 0.01, 0.01, kBlack);
    });
    drawText(*this, {{"Space = Make Sound     Up/Down = Change sound", 300, 600},
                     {"Press Space to Start", 300, 640}});
}

void SceneEvents_5::init() {
    animateAll(*this, {{4, "1"}, {3, "2"}});
    onSpace(*this, true, [this] { turn(*this, 1, kDeg10); });
    onSpace(*this, false, [this] { turn(*this, 1, -kDeg10); });
}

void SceneEvents_6::init() {
    onSpace(*this, true, [this] { animate(*this, 1, "1"); });
    onSpace(*this, false, [this] { animate(*this, 1, "0"); });
}

SceneEvents_8::SceneEvents_8(int32_t placeholder, const rt::Value& engine)
    : SceneScript(placeholder, engine) {
    CLATTER_SCENE_EVENTS_8_FIELDS(CLATTER_FIELD_NAME)
}

void SceneEvents_8::init() {
    onSpace(*this, true, [this] {
        if (!_af) return;
        animate(*this, 1, "1");
        stopAllSounds();
        // The hand-over runs in the next step. The master volume stays at 2 from here on.
        runLater(10, fn([this](Task) {
                     setVolumeForAllSounds(2.0);
                     playSound(getSound(76));
                     switchTo(*this, 9, 0.01, 7.0, kWhite);
                 }));
    });
    runLater(2000, fn([this](Task) {
                 if (!behaviorEnabled()) return;
                 _af = true;
                 propertyChanged("_af", rt::Value(true));
             }));
}

void SceneEvents_9::init() {
    startShakingScreen(0.03, 5.0);
    // At 7 s the art slides off; a second later the last sound; three seconds on, the credits.
    runLater(7000, fn([this](Task) {
                 if (!behaviorEnabled()) return;
                 withActor(*this, 2, [](Actor& a) { a.setXVelocity(100); });
                 runLater(1000, fn([this](Task) {
                              playSound(getSound(69));
                              runLater(3000, fn([this](Task) {
                                           switchTo(*this, 10, 0.01, 0.01, kBlack);
                                       }));
                          }));
             }));
    addWhenUpdatedListener(nullptr, fn([this](double, rt::ListRef) {
                               if (behaviorEnabled()) turn(*this, 2, kDeg5);
                           }));
}

void SceneEvents_10::init() {
    playSound(getSound(80));
    drawText(*this, {{"THE END", 32, 40},
                     {"Code: Orin Talbeck", 32, 80},
                     {"Art: Wes Maribor and Dario Fenwick", 32, 120},
                     {"Sound Design: Cal Ostrander", 32, 160},
                     {"Concept Art: Tobi Marchetti-Lowe", 32, 200}});
}

namespace {
// A sheet is made by name with the scene-script placeholders.
template <class T>
void sceneSheet(rt::ClassBuilder<T>& c) {
    c.template ctor<int32_t, rt::Value>();
}
}  // namespace

RT_DEFINE_CLASS(SceneEvents_0, "scripts.SceneEvents_0", SceneScript) {
    using Self = SceneEvents_0;
    sceneSheet(c);
    CLATTER_SCENE_EVENTS_0_FIELDS(CLATTER_FIELD_DESCRIPTION)
}
RT_DEFINE_CLASS(SceneEvents_2, "scripts.SceneEvents_2", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_3, "scripts.SceneEvents_3", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_4, "scripts.SceneEvents_4", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_5, "scripts.SceneEvents_5", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_6, "scripts.SceneEvents_6", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_7, "scripts.SceneEvents_7", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_8, "scripts.SceneEvents_8", SceneScript) {
    using Self = SceneEvents_8;
    sceneSheet(c);
    CLATTER_SCENE_EVENTS_8_FIELDS(CLATTER_FIELD_DESCRIPTION)
}
RT_DEFINE_CLASS(SceneEvents_9, "scripts.SceneEvents_9", SceneScript) {
    sceneSheet(c);
}
RT_DEFINE_CLASS(SceneEvents_10, "scripts.SceneEvents_10", SceneScript) {
    sceneSheet(c);
}

void registerSceneSheets() {
    rt::registerClasses<SceneEvents_0, SceneEvents_2, SceneEvents_3, SceneEvents_4, SceneEvents_5,
                        SceneEvents_6, SceneEvents_7, SceneEvents_8, SceneEvents_9,
                        SceneEvents_10>();
}

}  // namespace scripts
