// Access to the shipped game files for the content checks: paths, XML documents, PNG sizes and
// Ogg Vorbis stream facts, read straight from the files without the engine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace gamefiles {

namespace fs = std::filesystem;

inline fs::path root() {
    return fs::path(CLATTER_SOURCE_DIR) / "game";
}

inline fs::path data(const std::string& name) {
    return root() / "assets" / "data" / name;
}

// The asset scale folders in the order of "desktopScales", with their factors.
inline const std::vector<std::pair<std::string, double>>& scales() {
    static const std::vector<std::pair<std::string, double>> s = {
        {"1x", 1.0}, {"1.5x", 1.5}, {"2x", 2.0}, {"3x", 3.0}, {"4x", 4.0}};
    return s;
}

inline std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Parses an XML file; a file that is missing or malformed fails the calling test.
inline std::unique_ptr<pugi::xml_document> loadXml(const fs::path& path) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result r = doc->load_file(path.c_str());
    EXPECT_TRUE(r) << path << ": " << r.description();
    return doc;
}

inline pugi::xml_node rootOf(const pugi::xml_document& doc) {
    return doc.document_element();
}

inline int intAttr(pugi::xml_node n, const char* name) {
    return n.attribute(name).as_int();
}

inline std::string text(pugi::xml_node n, const char* name) {
    return n.attribute(name).value();
}

// The attributes of `names` that `node` lacks.
inline std::vector<std::string> missing(pugi::xml_node node,
                                        const std::vector<const char*>& names) {
    std::vector<std::string> out;
    for (const char* n : names)
        if (!node.attribute(n)) out.push_back(n);
    return out;
}

inline std::vector<pugi::xml_node> children(pugi::xml_node n) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}

struct PngSize {
    uint32_t width = 0, height = 0;
};

// The size from a PNG's header; nothing when the file is not a PNG.
inline std::optional<PngSize> pngSize(const fs::path& path) {
    std::vector<uint8_t> b = readBytes(path);
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin()) ||
        std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return std::nullopt;
    auto be32 = [&](size_t i) {
        return uint32_t(b[i]) << 24 | uint32_t(b[i + 1]) << 16 | uint32_t(b[i + 2]) << 8 | b[i + 3];
    };
    return PngSize{be32(16), be32(20)};
}

struct OggInfo {
    int channels = 0;
    uint32_t rate = 0;
    uint64_t samples = 0;  // granule position of the last page
    double seconds() const { return rate ? double(samples) / rate : 0.0; }
};

// Walks the pages of an Ogg Vorbis file: the identification header gives the channels and the
// rate, the last page's granule position the length. Nothing when the structure is broken.
inline std::optional<OggInfo> oggInfo(const fs::path& path) {
    std::vector<uint8_t> b = readBytes(path);
    OggInfo info;
    size_t pos = 0;
    bool first = true;
    while (pos < b.size()) {
        if (b.size() - pos < 27 || std::string(b.begin() + pos, b.begin() + pos + 4) != "OggS")
            return std::nullopt;
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | b[pos + 6 + i];
        size_t segments = b[pos + 26];
        if (b.size() - pos < 27 + segments) return std::nullopt;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        size_t start = pos + 27 + segments;
        if (b.size() - start < body) return std::nullopt;
        if (first) {
            if (body < 16 || b[start] != 1 ||
                std::string(b.begin() + start + 1, b.begin() + start + 7) != "vorbis")
                return std::nullopt;
            info.channels = b[start + 11];
            info.rate = uint32_t(b[start + 12]) | uint32_t(b[start + 13]) << 8 |
                        uint32_t(b[start + 14]) << 16 | uint32_t(b[start + 15]) << 24;
            first = false;
        }
        if (granule != ~uint64_t(0)) info.samples = granule;
        pos = start + body;
    }
    if (first) return std::nullopt;
    return info;
}

// Resources by id, and behaviours by id, from the two lists.
inline std::map<int, pugi::xml_node> byId(pugi::xml_node list) {
    std::map<int, pugi::xml_node> out;
    for (pugi::xml_node c : children(list)) out[intAttr(c, "id")] = c;
    return out;
}

// The game's animation preload list: sprite id -> animation ids, in the configuration's order.
inline const std::vector<std::pair<int, std::vector<int>>>& preloadedSprites() {
    static const std::vector<std::pair<int, std::vector<int>>> list = {
        {9, {0}},        {12, {0, 1}}, {14, {0, 1}},    {16, {1}},    {19, {0}},
        {21, {0}},       {23, {0}},    {25, {0, 1, 2}}, {27, {0}},    {29, {0, 1, 2}},
        {31, {0, 1, 2}}, {33, {0}},    {35, {0, 1, 2}}, {37, {0, 1}}, {39, {0}},
        {44, {0}},       {46, {0}},    {48, {0}},       {53, {0}},    {58, {0}},
        {63, {0, 1}},    {65, {0, 1}}, {73, {0, 1}},    {78, {0}}};
    return list;
}

// The 24 actor types with an actor sheet of their own.
inline const std::vector<int>& actorTypes() {
    static const std::vector<int> ids = {8,  11, 13, 15, 18, 20, 22, 24, 26, 28, 30, 32,
                                         34, 36, 38, 43, 45, 47, 52, 57, 62, 64, 72, 77};
    return ids;
}

// The ten scenes and their names as the configuration enters them.
inline const std::vector<std::pair<int, std::string>>& sceneTable() {
    static const std::vector<std::pair<int, std::string>> t = {
        {0, "Drum Scene_1"},  {2, "Guitar Scene 3"}, {3, "CowBell Scene 2"}, {4, "Title"},
        {5, "piano Scene 4"}, {6, "Lips Scene 6"},   {7, "Banana Scene 5"},  {8, "FINAL"},
        {9, "Final 2"},       {10, "Credits"}};
    return t;
}

}  // namespace gamefiles
