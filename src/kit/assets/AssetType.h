#pragma once
// The kinds of asset the registry serves, by their names in the manifest.

#include <string>

namespace kit {

class AssetType {
public:
    static inline const std::string BINARY = "BINARY";
    static inline const std::string FONT = "FONT";
    static inline const std::string IMAGE = "IMAGE";
    static inline const std::string MOVIE_CLIP = "MOVIE_CLIP";
    static inline const std::string MUSIC = "MUSIC";
    static inline const std::string SOUND = "SOUND";
    static inline const std::string TEMPLATE = "TEMPLATE";
    static inline const std::string TEXT = "TEXT";

    // True for the eight names above.
    static bool known(const std::string& name);
};

}  // namespace kit
