#pragma once
// The asset manifest: a JSON list of {"id", "path", "type"} records naming each asset, the file it
// is read from (relative to the game's folder) and its kind (an AssetType name).
//
// An entry whose path could leave the game's folder (absolute, with a drive letter or a
// backslash, or with a ".." part) is refused with a trace line, and so is an entry that lacks a
// field or names an unknown kind; the other entries are kept.

#include <string>
#include <string_view>
#include <vector>

namespace kit {

class AssetManifest {
public:
    struct Entry {
        std::string id;
        std::string path;
        std::string type;
    };

    // The entries in file order. Throws TextError when the text is not JSON or not a list.
    static std::vector<Entry> parse(std::string_view text);
    // Whether a path stays inside the folder it is relative to.
    static bool pathStaysInside(const std::string& path);
};

}  // namespace kit
