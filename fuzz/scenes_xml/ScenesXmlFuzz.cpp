// The scene list reader.
#include "FuzzData.h"
#include "models/Scene.h"

// Loads the fixture once; each input's scene list is then read into the same shared game model.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdata::loadFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        auto root = com::vennic::io::XmlElement::parse(fuzzdata::text(data, size), "scenes.xml");
        com::vennic::models::GameModel::get()->readScenes(root);
    });
    return 0;
}
