// A resource list through the whole resource path, over the game's own data set: every resource
// read, its graphics loaded (the sprites' strips from the game's image files), an actor's frames
// and animations built from each sprite, and the graphics unloaded again. Parsing alone passes
// numbers that only hurt when the frames are built.
#include "FuzzData.h"
#include "models/Actor.h"
#include "models/actor/Sprite.h"

namespace {
namespace vennic = com::vennic;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdata::loadDataSet(std::string(CLATTER_SOURCE_DIR) + "/game");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& store = *vennic::Data::get();
    fuzzdata::quietly([&] {
        auto root = vennic::io::XmlElement::parse(fuzzdata::text(data, size), "resources.xml");
        store.readResourceXML(root);
        for (const auto& [id, resource] : store.resources) {
            if (!resource) continue;
            resource->loadGraphics();
            if (auto sprite = std::dynamic_pointer_cast<vennic::models::actor::Sprite>(resource)) {
                vennic::models::Actor actor(nullptr, id, 0, 0, 0, 0, sprite->width, sprite->height,
                                            sprite);
                actor.switchToDefaultAnimation();
            }
            resource->unloadGraphics();
        }
    });
    store.resources.clear();
    store.resourceAssets.clear();
    fuzzdata::forgetRun();
    return 0;
}
