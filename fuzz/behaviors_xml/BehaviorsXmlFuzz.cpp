// The behaviour definitions reader, with every attribute value converted by its type.
#include "FuzzData.h"
#include "io/BehaviorReader.h"

// Loads the fixture data set once per process, so the attribute conversions below find resources
// and scenes to look up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdata::loadFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        auto root = com::vennic::io::XmlElement::parse(fuzzdata::text(data, size), "behaviors.xml");
        for (const auto& e : root.children()) {
            auto b = com::vennic::io::BehaviorReader::readBehavior(e);
            // Converting each attribute runs its type's conversion on arbitrary text, including
            // resource and scene lookups.
            for (const auto& [key, a] : b->attributes->entries())
                a.as<com::vennic::behavior::Attribute>()->getRealValue();
        }
    });
    return 0;
}
