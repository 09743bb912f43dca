#pragma once
// The game's configuration as the data loader sees it: it preloads images (and font
// descriptions) into the graphic-asset cache and names the scenes.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "rt/Runtime.h"

namespace com::vennic {

class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    // Fills the graphic-asset cache: asset key -> image (kit BitmapData) or description text.
    virtual void loadResources(std::unordered_map<std::string, rt::Value>& map) = 0;
    // Fills scene id -> scene name.
    virtual void loadScenes(std::map<int32_t, std::string>& map) = 0;
};

}  // namespace com::vennic
