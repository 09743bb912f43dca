// The game configuration the data loader creates by name in these tests.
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

// Registered before any test runs, as the game registers its classes at start.
static const bool registered = (rt::registerClasses<MyAssets>(), true);

}  // namespace scripts
