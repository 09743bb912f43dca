// The scene description reader (placed actors, behaviours, joints, regions with their convex
// decomposition, terrain, layers and atlases) over the fixture's resources.
#include "FuzzData.h"
#include "models/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdata::loadFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        com::vennic::models::Scene scene(0, "Fuzz");
        scene.loadFrom(fuzzdata::text(data, size), nullptr, "scene-0.xml");
    });
    return 0;
}
