/*
 * Supplies the game's start-up configuration, its named controls, the preloaded asset list and the
 * scene table. `configure` copies the header's statics into the engine's configuration record, and
 * the constructor turns input on and defines the controls. The data loader calls `loadResources`
 * and then `loadScenes` with its maps, and each item loaded reports a preload percentage back to
 * that loader. `staticClass` describes the class so it can be made by name, and offers every
 * setting as a read-only static.
 */
#include "scripts/MyAssets.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "engine/Input.h"
#include "kit/assets/Assets.h"

namespace scripts {

namespace {
struct Control {
    const char* name;
    int32_t code;
};
// Each control name is defined with a one-element list holding its code.
constexpr Control kControls[] = {
    {"up", 38},    {"down", 40}, {"left", 37}, {"right", 39}, {"action1", 90}, {"action2", 88},
    {"enter", 13}, {"1", 49},    {"2", 50},    {"3", 51},     {"4", 52},       {"space", 32},
};

struct SceneName {
    int32_t id;
    const char* name;
};
// There is no entry with id 1, so the table the loader fills has a gap there.
constexpr SceneName kScenes[] = {
    {0, "Drum Scene_1"},  {2, "Guitar Scene 3"}, {3, "CowBell Scene 2"}, {4, "Title"},
    {5, "piano Scene 4"}, {6, "Lips Scene 6"},   {7, "Banana Scene 5"},  {8, "FINAL"},
    {9, "Final 2"},       {10, "Credits"},
};
// The preloaded resources, in order: each is a sprite with the animations listed, or a font.
struct Resource {
    bool font;
    int32_t id;
    std::vector<int32_t> animations;
};
// The list is built on first call rather than at static initialisation. Its order sets the
// progress each entry reports.
const std::vector<Resource>& resources() {
    static const std::vector<Resource> list = {
        {false, 9, {0}},     {false, 12, {0, 1}},    {false, 14, {0, 1}},
        {false, 16, {1}},    {true, 17, {}},         {false, 19, {0}},
        {false, 21, {0}},    {false, 23, {0}},       {false, 25, {0, 1, 2}},
        {false, 27, {0}},    {false, 29, {0, 1, 2}}, {false, 31, {0, 1, 2}},
        {false, 33, {0}},    {false, 35, {0, 1, 2}}, {false, 37, {0, 1}},
        {false, 39, {0}},    {false, 44, {0}},       {false, 46, {0}},
        {false, 48, {0}},    {false, 53, {0}},       {false, 58, {0}},
        {false, 63, {0, 1}}, {false, 65, {0, 1}},    {false, 73, {0, 1}},
        {false, 78, {0}},
    };
    return list;
}

// Progress goes to the data loader, reached by its class name.
void reportProgress(int32_t percent) {
    // Progress is dropped without a trace if the class cannot be resolved, if it lacks a static
    // `get`, or if `get` returns no object.
    const rt::ClassInfo* data = rt::resolveClass("com.vennic.Data");
    if (!data || !rt::hasStaticMethod(*data, "get")) return;
    rt::Ref loader = rt::callStatic(*data, "get", {}).as<rt::Object>();
    if (!loader) return;
    rt::Value arg(percent);
    rt::callMethod(*loader, "updatePreloader", std::span<const rt::Value>(&arg, 1));
}
}  // namespace

// Only the settings copied here reach the record. The others, such as autorotate, releaseMode and
// the ID strings, are not copied by this function.
void MyAssets::configure() {
    com::vennic::GameConfig& config = com::vennic::GameConfig::current();
    config.landscape = landscape;
    config.scaleMode = scaleMode;
    config.stageWidth = stageWidth;
    config.stageHeight = stageHeight;
    config.initSceneID = initSceneID;
    config.physicsMode = physicsMode;
    config.gameScale = gameScale;
    config.gameImageBase = gameImageBase;
    config.antialias = antialias;
    config.pixelsnap = pixelsnap;
    config.startInFullScreen = startInFullScreen;
    config.showConsole = showConsole;
    config.debugDraw = debugDraw;
    config.maxScale = maxScale;
}

MyAssets::MyAssets() {
    com::vennic::Input::enable();
    for (const auto& c : kControls)
        com::vennic::Input::define(c.name, rt::List::make({rt::Value(c.code)}));
}

void MyAssets::loadResources(const rt::StrMapRef& map) {
    // The folder comes from the engine's `IMG_BASE`, not from the `gameImageBase` static.
    const std::string folder = "assets/graphics/" + com::vennic::Engine::IMG_BASE + "/";
    const auto& list = resources();
    for (size_t k = 0; k < list.size(); ++k) {
        const Resource& r = list[k];
        std::string id = std::to_string(r.id);
        if (r.font) {
            // A font stores its description text under "<id>.fnt" and its page bitmap under
            // "<id>.png", both read from files prefixed "font-".
            map->set(id + ".fnt", kit::Assets::getText(folder + "font-" + id + ".fnt"));
            map->set(id + ".png",
                     rt::Value(kit::Assets::getBitmapData(folder + "font-" + id + ".png", false)));
        } else {
            for (int32_t a : r.animations) {
                // Sprite keys name the animation, for example id 25 with animation 2 gives
                // "25-2.png", read from "sprite-25-2.png".
                std::string key = id + "-" + std::to_string(a) + ".png";
                map->set(key,
                         rt::Value(kit::Assets::getBitmapData(folder + "sprite-" + key, false)));
            }
        }
        // Integer arithmetic computes (k*2)/3: k=0 and k=1 give 15, k=2 gives 16, and the last of
        // the 25 entries (k=24) gives 15+16=31.
        reportProgress(15 + static_cast<int32_t>(k) * 2 / 3);
    }
}

void MyAssets::loadScenes(const rt::IntMapRef& map) {
    int32_t k = 0;
    for (const auto& s : kScenes) {
        map->set(s.id, rt::Value(s.name));
        // The ten scenes report 90 through 99.
        reportProgress(90 + k++);
    }
}

const rt::ClassInfo& MyAssets::staticClass() {
    // Written out rather than through the usual builder macro, because the statics are offered for
    // reading by name only: the configuration is compiled in, and a write by name is traced and
    // changes nothing. The stage size reads as the engine runs with it, since start-up rewrites it
    // when it chooses the screen scale.
    static const rt::ClassInfo& info = rt::describeClass<MyAssets>(
        "scripts.MyAssets", &rt::Object::staticClass(), [](rt::ClassBuilder<MyAssets>& c) {
            c.ctor<>();
            c.method("loadResources", &MyAssets::loadResources);
            c.method("loadScenes", &MyAssets::loadScenes);
        });
    // The static fields are added once, on the first call, through this lambda's initialiser. The
    // cast is needed because `describeClass` hands back a const description. Each getter reads its
    // value at read time, and the empty third member leaves the field without a setter.
    static bool statics = [] {
        auto& cls = const_cast<rt::ClassInfo&>(info);
        auto setting = [&](const char* name, auto* var) {
            cls.addStaticField(
                {name, [var]() { return rt::ConvOf<decltype(*var)>::to(*var); }, {}});
        };
        auto configured = [&](const char* name, int32_t com::vennic::GameConfig::*field) {
            cls.addStaticField(
                {name,
                 [field]() { return rt::Value(com::vennic::GameConfig::current().*field); },
                 {}});
        };
// S entries read the static itself. C entries read the `GameConfig` member of the same name, so
// each C setting needs an int32_t member there.
#define CLATTER_OFFER_SETTING(type, name, initial) setting(#name, &name);
#define CLATTER_OFFER_CONFIGURED(type, name, initial) \
    configured(#name, &com::vennic::GameConfig::name);
        CLATTER_MY_ASSETS_SETTINGS(CLATTER_OFFER_SETTING, CLATTER_OFFER_CONFIGURED)
#undef CLATTER_OFFER_SETTING
#undef CLATTER_OFFER_CONFIGURED
        return true;
    }();
    (void)statics;
    return info;
}

}  // namespace scripts
