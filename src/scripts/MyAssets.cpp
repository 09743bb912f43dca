#include "scripts/MyAssets.h"

#include "engine/Input.h"

namespace scripts {

namespace {
struct Control {
    const char* name;
    int32_t code;
};
constexpr Control kControls[] = {
    {"up", 38},     {"down", 40},   {"left", 37}, {"right", 39}, {"action1", 90}, {"action2", 88},
    {"enter", 13},  {"1", 49},      {"2", 50},    {"3", 51},     {"4", 52},       {"space", 32},
};

struct SceneName {
    int32_t id;
    const char* name;
};
constexpr SceneName kScenes[] = {
    {0, "Drum Scene_1"}, {2, "Guitar Scene 3"}, {3, "CowBell Scene 2"}, {4, "Title"},
    {5, "piano Scene 4"}, {6, "Lips Scene 6"},  {7, "Banana Scene 5"},  {8, "FINAL"},
    {9, "Final 2"},      {10, "Credits"},
};
}  // namespace

MyAssets::MyAssets() {
    com::vennic::Input::enable();
    for (const auto& c : kControls)
        com::vennic::Input::define(c.name, rt::List::make({rt::Value(c.code)}));
}

void MyAssets::loadScenes(const rt::IntMapRef& map) {
    for (const auto& s : kScenes) map->set(s.id, rt::Value(s.name));
}

const rt::ClassInfo& MyAssets::staticClass() {
    // Written out rather than through the usual builder macro, because the statics are offered for
    // reading by name only: setting one by name changes nothing.
    static const rt::ClassInfo& info = rt::describeClass<MyAssets>(
        "scripts.MyAssets", &rt::Object::staticClass(), [](rt::ClassBuilder<MyAssets>& c) {
            c.ctor<>();
            c.method("loadResources", &MyAssets::loadResources);
            c.method("loadScenes", &MyAssets::loadScenes);
        });
    static bool statics = [] {
        auto& cls = const_cast<rt::ClassInfo&>(info);
        auto ro = [&](const char* name, auto* var) {
            cls.addStaticField({name,
                                [var]() {
                                    return rt::ConvOf<decltype(*var)>::to(*var);
                                },
                                [](const rt::Value&) {}});
        };
        ro("landscape", &landscape);
        ro("autorotate", &autorotate);
        ro("scaleMode", &scaleMode);
        ro("stageWidth", &stageWidth);
        ro("stageHeight", &stageHeight);
        ro("initSceneID", &initSceneID);
        ro("physicsMode", &physicsMode);
        ro("gameScale", &gameScale);
        ro("gameImageBase", &gameImageBase);
        ro("antialias", &antialias);
        ro("pixelsnap", &pixelsnap);
        ro("startInFullScreen", &startInFullScreen);
        ro("adPositionBottom", &adPositionBottom);
        ro("testAds", &testAds);
        ro("whirlID", &whirlID);
        ro("whirlID1", &whirlID1);
        ro("ioswhirlID", &ioswhirlID);
        ro("ioswhirlID1", &ioswhirlID1);
        ro("cpmstarID", &cpmstarID);
        ro("newgroundsID", &newgroundsID);
        ro("newgroundsKey", &newgroundsKey);
        ro("releaseMode", &releaseMode);
        ro("showConsole", &showConsole);
        ro("debugDraw", &debugDraw);
        ro("always1x", &always1x);
        ro("maxScale", &maxScale);
        ro("disableBackButton", &disableBackButton);
        return true;
    }();
    (void)statics;
    return info;
}

}  // namespace scripts
