/*
 * Builds a tileset from a "tileset" element: the sheet's columns, rows and tile size are read with
 * bounds, then each child element becomes a tile stored at the index its id attribute gives, and
 * the sheet is set up once every tile is in place. Each tile keeps a pointer to the tileset it was
 * read into.
 */
#include "io/TilesetReader.h"

#include "io/TextParts.h"
#include "models/GameModel.h"

namespace com::vennic::io {

using models::scene::Tile;

models::ResourceRef TilesetReader::read(int32_t ID, int32_t atlasID, const std::string& type,
                                        const std::string& name, const XmlElement& xml) {
    int32_t across = xml.intAtt("across", 0, MAX_FRAMES);
    int32_t down = xml.intAtt("down", 0, MAX_FRAMES);
    int32_t tw = xml.intAtt("tw", 0, MAX_SIDE);
    int32_t th = xml.intAtt("th", 0, MAX_SIDE);
    auto tileset = std::make_shared<models::scene::Tileset>(ID, atlasID, name, across, down, tw, th,
                                                            std::vector<models::scene::TileRef>());
    for (const XmlElement& child : xml.children()) {
        int32_t id = child.intAtt("id");
        // Any child element counts as a tile, whatever its name, and an id outside 0 to
        // MAX_LIST_INDEX raises before the list can grow.
        if (id < 0 || id > MAX_LIST_INDEX)
            child.fail("tile id " + std::to_string(id) + " is out of range 0 to " +
                       std::to_string(MAX_LIST_INDEX));
        auto tile = readTile(child, *tileset);
        // The list grows to the largest id seen, so ids 0 and 5 give six entries with 1 to 4 left
        // default-constructed; a repeated id replaces the earlier tile.
        if (id >= static_cast<int32_t>(tileset->tiles.size())) tileset->tiles.resize(id + 1);
        tileset->tiles[id] = tile;
    }
    // Runs only after all children are read.
    tileset->setupTilesheet();
    return tileset;
}

models::scene::TileRef TilesetReader::readTile(const XmlElement& element,
                                               models::scene::Tileset& tileset) {
    int32_t id = element.intAtt("id");
    int32_t collision = element.intAtt("collision");
    std::string metadata = element.att("data");
    int32_t frames = element.intAtt("frames");
    std::vector<int32_t> durations = readDurations(element.att("durations"));
    models::scene::AutotileFormatRef format;
    // An id naming no format, or naming an empty entry, is traced and the tile stays plain.
    if (element.has("autotile")) {
        auto& formats = models::GameModel::get()->autotileFormats;
        int32_t formatID = element.intAtt("autotile");
        auto it = formats.find(formatID);
        if (it != formats.end() && it->second)
            format = it->second;
        else
            rt::trace("TilesetReader", 0,
                      "Warning: " + element.where() + ": autotile " + std::to_string(formatID) +
                          " names no autotile format; the tile is a plain tile");
    }
    std::shared_ptr<Tile::MergeSet> merge;
    if (element.has("autotileMerge")) {
        merge = std::make_shared<Tile::MergeSet>();
        // Each comma-separated piece is read by its leading integer and stored as both key and
        // value, so repeated numbers collapse into one entry.
        for (const std::string& piece : split(element.att("autotileMerge"), ',')) {
            int32_t m = rt::leadingInt(piece);
            (*merge)[m] = m;
        }
    }
    return std::make_shared<Tile>(id, collision, metadata, frames, std::move(durations), format,
                                  merge, &tileset);
}

}  // namespace com::vennic::io
