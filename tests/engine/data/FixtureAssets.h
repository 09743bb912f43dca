#pragma once
// The game configuration that the data loader creates by name ("scripts.MyAssets") in tests,
// benchmarks and fuzz targets: it preloads the fixture font's description and names scene 0.
// Include in exactly one source file of an executable.

#include "rt/Runtime.h"

namespace scripts {

class MyAssets : public rt::Object {
    RT_CLASS(MyAssets)
public:
    MyAssets() = default;
    void loadResources(const rt::StrMapRef& map) {
        map->set("7.fnt", std::string("<font><chars><char id=\"65\" x=\"0\" y=\"0\" width=\"8\" "
                                      "height=\"9\"/></chars></font>"));
    }
    void loadScenes(const rt::IntMapRef& map) { map->set(0, std::string("Stage")); }
};

RT_DEFINE_CLASS(MyAssets, "scripts.MyAssets", rt::Object) {
    c.ctor<>();
    c.method("loadResources", &MyAssets::loadResources);
    c.method("loadScenes", &MyAssets::loadScenes);
}

}  // namespace scripts
