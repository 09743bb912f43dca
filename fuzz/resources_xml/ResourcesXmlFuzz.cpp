// The resource list through every resource reader.
#include "FuzzData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdata::loadFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        auto root = com::vennic::io::XmlElement::parse(fuzzdata::text(data, size), "resources.xml");
        com::vennic::Data::get()->readResourceXML(root);
    });
    // Runs after quietly returns, also when the input raised a text error, so animations
    // registered by a partial read are dropped before the next input.
    fuzzdata::forgetRun();
    return 0;
}
