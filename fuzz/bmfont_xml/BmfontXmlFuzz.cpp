// A BMFont description through the bitmap font, then the input itself drawn and measured as text.
#include "FuzzData.h"
#include "graphics/fonts/BitmapFont.h"

namespace {
kit::BitmapDataRef page;  // large enough for the game's fonts at 1x
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    page = std::make_shared<kit::BitmapData>(512, 512, true, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzdata::text(data, size);
    fuzzdata::quietly([&] {
        auto root = com::vennic::io::XmlElement::parse(input, "font.fnt");
        com::vennic::graphics::fonts::BitmapFont font;
        font.loadAngelCode(page, root);
        std::vector<double> records;
        font.render(records, "Press Space ~x0041~xZZ", 0x123456, 1, 0, 0, 2, 1.5);
        font.render(records, input, 0, 1, 0, 0, -1, 1.0, 0, false);
        font.getTextWidth(input, 3, 2.0);
        kit::Graphics graphics;
        font.drawText(graphics, records);
    });
    return 0;
}
