#pragma once
// The game's configuration as the data loader sees it. The data loader creates the configuration
// object by its class name and calls its two operations by name:
// - `loadResources(map)` fills a text-keyed map with what the game preloads into the graphic-asset
//   cache (asset key -> image, or font description text);
// - `loadScenes(map)` fills an integer-keyed map with each scene's name under its id.
// An object lacking one of the operations is an error, named in the text exception raised.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "rt/Runtime.h"

namespace com::vennic {

class AssetLoader {
public:
    explicit AssetLoader(rt::Ref config) : object(std::move(config)) {}

    // The configuration object.
    rt::Ref object;

    void loadResources(std::unordered_map<std::string, rt::Value>& map) {
        auto filled = rt::StrMap::make();
        call("loadResources", rt::Value(filled));
        for (const auto& [key, value] : filled->entries()) map[key] = value;
    }

    void loadScenes(std::map<int32_t, std::string>& map) {
        auto filled = rt::IntMap::make();
        call("loadScenes", rt::Value(filled));
        for (const auto& [id, name] : filled->entries()) map[id] = rt::toText(name);
    }

private:
    void call(const char* operation, const rt::Value& arg) {
        if (!object || !rt::hasMethod(*object, operation))
            throw rt::TextError(std::string("Data - the game configuration has no operation ") +
                                operation);
        rt::callMethod(*object, operation, std::span<const rt::Value>(&arg, 1));
    }
};

}  // namespace com::vennic
