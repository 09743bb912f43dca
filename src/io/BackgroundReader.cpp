/*
 * Builds one of four background kinds from an element, chosen by the type text: "color-bg" gives a
 * solid colour, "grad-bg" gives a two-colour gradient, and any other type gives an image
 * background. That image background is static when dx and dy are both zero and scrolling
 * otherwise. Colour channels are packed into opaque ARGB integers by the local helper.
 */
#include "io/BackgroundReader.h"

#include "io/TextParts.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"

namespace com::vennic::io {

namespace {
// Packs the channels as 0xAARRGGBB with alpha fixed at 0xFF; for example 255, 128, 0 gives
// 0xFFFF8000.
int32_t opaque(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(0xFF000000u | (static_cast<uint32_t>(r) << 16) |
                                (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
}
}  // namespace

models::ResourceRef BackgroundReader::read(int32_t ID, int32_t atlasID, const std::string& type,
                                           const std::string& name, const XmlElement& xml) {
    using namespace models::background;
    if (type == "color-bg") {
        int32_t r = xml.intAtt("red"), g = xml.intAtt("green"), b = xml.intAtt("blue");
        // Any channel read as -1 gives the transparent background rather than a colour.
        if (r == -1 || g == -1 || b == -1)
            return std::make_shared<ColorBackground>(ColorBackground::TRANSPARENT);
        return ColorBackground::ofColor(opaque(r, g, b));
    }
    if (type == "grad-bg") {
        int32_t top = opaque(xml.intAtt("r1"), xml.intAtt("g1"), xml.intAtt("b1"));
        int32_t bottom = opaque(xml.intAtt("r2"), xml.intAtt("g2"), xml.intAtt("b2"));
        return std::make_shared<GradientBackground>(top, bottom);
    }
    double dx = xml.floatAtt("dx"), dy = xml.floatAtt("dy");
    double xpf = xml.floatAtt("xpf"), ypf = xml.floatAtt("ypf");
    int32_t numFrames = xml.intAtt("numframes", 0, MAX_FRAMES);
    std::vector<int32_t> durations;
    // Durations are read only when numframes is positive; each comma-separated piece contributes
    // its leading integer.
    if (numFrames > 0) {
        for (const std::string& piece : split(xml.att("durations"), ','))
            durations.push_back(rt::leadingInt(piece));
    }
    bool repeats = xml.boolAtt("repeats");
    if (dx == 0 && dy == 0)
        return std::make_shared<ImageBackground>(ID, atlasID, name, std::move(durations), xpf, ypf,
                                                 repeats);
    return std::make_shared<ScrollingBackground>(ID, atlasID, name, std::move(durations), xpf, ypf,
                                                 repeats, dx, dy);
}

}  // namespace com::vennic::io
