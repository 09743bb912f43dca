// The game description reader: any text gives a game model or a text error.
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        auto root = com::vennic::io::XmlElement::parse(fuzzdata::text(data, size), "game.xml");
        com::vennic::models::GameModel model(root);
    });
    return 0;
}
