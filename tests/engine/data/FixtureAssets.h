#pragma once
// The game configuration that the data loader creates by name ("scripts.MyAssets") in tests,
// benchmarks and fuzz targets: it preloads the fixture font's description and names scene 0.
// Include in exactly one source file of an executable.

#include "engine/AssetLoader.h"
#include "rt/Runtime.h"

namespace scripts {

class MyAssets : public rt::Object, public com::vennic::AssetLoader {
    RT_CLASS(MyAssets)
public:
    MyAssets() = default;
    void loadResources(std::unordered_map<std::string, rt::Value>& map) override {
        map["7.fnt"] = std::string("<font><chars><char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"9\"/></chars></font>");
    }
    void loadScenes(std::map<int32_t, std::string>& map) override { map[0] = "Stage"; }
};

RT_DEFINE_CLASS(MyAssets, "scripts.MyAssets", rt::Object) { c.ctor<>(); }

}  // namespace scripts
