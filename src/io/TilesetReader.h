/*
 * Reader for elements of type "tileset": read builds the tileset and calls readTile once for each
 * child element, and readTile is virtual, so a subclass can build the tiles differently.
 */
#pragma once
// Reads "tileset" elements into tilesets and their tiles.

#include "io/AbstractReader.h"
#include "models/scene/Tileset.h"

namespace com::vennic::io {

class TilesetReader : public AbstractReader {
public:
    bool accepts(const std::string& type) const override { return type == "tileset"; }
    models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string& type,
                             const std::string& name, const XmlElement& xml) override;
    virtual models::scene::TileRef readTile(const XmlElement& element,
                                            models::scene::Tileset& tileset);
};

}  // namespace com::vennic::io
