// The scene tile file reader over the fixture's tilesets. The first byte gives the record count;
// the rest is the file.
#include <vector>

#include "FuzzData.h"
#include "models/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdata::loadFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    com::vennic::models::Scene scene(0, "Fuzz");
    scene.sceneWidth = 640;
    scene.sceneHeight = 480;
    scene.tileWidth = 32;
    scene.tileHeight = 32;
    std::vector<uint8_t> bytes(data + 1, data + size);
    fuzzdata::quietly([&] { scene.readTileFile(bytes, data[0] % 8, "scene-0.scn"); });
    return 0;
}
