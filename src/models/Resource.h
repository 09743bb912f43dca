#pragma once
// Base of everything the game describes once and uses by id: actor types, sprites, tilesets,
// backgrounds, sounds and fonts. Holds the identity (id, atlas, name) and ties the resource's
// graphics to its atlas.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::models {

class Resource : public rt::Object {
    RT_CLASS(Resource)
public:
    Resource(int32_t ID, std::string name, int32_t atlasID);

    int32_t ID;
    int32_t atlasID;
    std::string name;
    std::string sID;  // "<ID>,<name>", built once

    // True when the game model has an atlas under atlasID and it is active.
    virtual bool isAtlasActive() const;
    virtual void loadGraphics() {}
    virtual void unloadGraphics() {}

    std::string toString() const override { return sID; }
};

using ResourceRef = std::shared_ptr<Resource>;

}  // namespace com::vennic::models
