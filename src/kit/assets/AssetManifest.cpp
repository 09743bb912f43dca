/*
 * Parses the asset manifest into entries and checks each entry's path before keeping it. parse
 * reads the JSON and walks the list in file order. It drops malformed records and unknown kinds
 * with a trace line. Only after that does it ask pathStaysInside, so a broken record is reported
 * as skipped rather than refused.
 */
#include "kit/assets/AssetManifest.h"

#include "kit/assets/AssetType.h"
#include "kit/store/JsonValue.h"

namespace kit {

// An empty path is refused too, as is a leading slash. A backslash, colon or NUL byte anywhere in
// the path is also refused.
bool AssetManifest::pathStaysInside(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // Walks the slash-separated parts, including an empty last part. start passes size() after the
    // final part, which ends the loop. Example: "a/../b" gives the parts a, .., b and is refused
    // at the second part. "a..b" and "..." pass, because only a part exactly two dots long counts.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::vector<AssetManifest::Entry> AssetManifest::parse(std::string_view text) {
    rt::Value v = JsonValue::parse(text);
    auto list = v.as<rt::List>();
    if (!list) throw rt::TextError("the manifest is not a list of assets");
    std::vector<Entry> out;
    // index counts from 1 and includes skipped items, so the trace names the item's position in
    // the file.
    int index = 0;
    for (const rt::Value& item : list->items()) {
        ++index;
        auto rec = item.as<rt::StrMap>();
        Entry e;
        // A record lacking any of the three text fields leaves e empty, so it falls into the skip
        // branch below.
        if (rec) {
            rt::Value id = rec->get("id"), path = rec->get("path"), type = rec->get("type");
            if (id.isText() && path.isText() && type.isText())
                e = Entry{id.asText(), path.asText(), type.asText()};
        }
        if (e.id.empty() || !AssetType::known(e.type)) {
            rt::trace("AssetManifest", 0,
                      "Skipped manifest entry " + std::to_string(index) + ": " + rt::toText(item));
            continue;
        }
        if (!pathStaysInside(e.path)) {
            rt::trace("AssetManifest", 0,
                      "Refused asset \"" + e.id + "\": its path leaves the game folder: " + e.path);
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace kit
