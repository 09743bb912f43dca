// The game configuration that the data loader creates by name, for the fixture data set: it
// preloads nothing and names scene 0. Registered before any test runs, as the game registers its
// classes at start.

#include "rt/Runtime.h"

namespace actortest {

class FixtureConfig : public rt::Object {
    RT_CLASS(FixtureConfig)
public:
    FixtureConfig() = default;
    void loadResources(const rt::StrMapRef&) {}
    void loadScenes(const rt::IntMapRef& map) { map->set(0, std::string("Stage")); }
};

RT_DEFINE_CLASS(FixtureConfig, "scripts.MyAssets", rt::Object) {
    c.ctor<>();
    c.method("loadResources", &FixtureConfig::loadResources);
    c.method("loadScenes", &FixtureConfig::loadScenes);
}

namespace {
const bool registered = (rt::registerClasses<FixtureConfig>(), true);
}  // namespace

}  // namespace actortest
