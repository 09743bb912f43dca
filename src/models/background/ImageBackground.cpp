#include "models/background/ImageBackground.h"

#include "engine/Data.h"
#include "models/EngineLink.h"

namespace com::vennic::models::background {

ImageBackground::ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                                 double parallaxX, double parallaxY, bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {
    if (isAtlasActive()) loadGraphics();
    repeated = false;
}

std::vector<std::string> ImageBackground::frameKeys() const {
    std::vector<std::string> keys;
    size_t n = durations.empty() ? 1 : durations.size();
    for (size_t i = 0; i < n; ++i) keys.push_back(std::to_string(ID) + "-" + std::to_string(i) + ".png");
    return keys;
}

void ImageBackground::loadGraphics() {
    frames.clear();
    for (const std::string& key : frameKeys()) {
        std::string path = "assets/graphics/" + engine_link::imgBase() + "/background-" + key;
        frames.push_back(Data::get()->getGraphicAsset(key, path));
    }
    img = frames.empty() ? nullptr : frames[0];
}

void ImageBackground::unloadGraphics() {
    img = std::make_shared<kit::BitmapData>(1, 1);
    currFrame = 0;
    repeated = false;
    frames.assign(durations.size(), img);
    for (const std::string& key : frameKeys()) Data::get()->resourceAssets.erase(key);
}

RT_DEFINE_CLASS(ImageBackground, "com.vennic.models.background.ImageBackground", Resource) {
    c.field("currFrame", &ImageBackground::currFrame);
    c.field("currTime", &ImageBackground::currTime);
    c.field("img", &ImageBackground::img);
    c.field("parallaxX", &ImageBackground::parallaxX);
    c.field("parallaxY", &ImageBackground::parallaxY);
    c.field("repeats", &ImageBackground::repeats);
    c.field("repeated", &ImageBackground::repeated);
}

}  // namespace com::vennic::models::background
