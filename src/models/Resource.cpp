/*
 * Builds each resource's text id from its number and name, and looks up its atlas in the game
 * model to answer whether that atlas is active. It also registers the constructor, fields and
 * methods with the runtime.
 */
#include "models/Resource.h"

#include "models/Atlas.h"
#include "models/GameModel.h"

namespace com::vennic::models {

Resource::Resource(int32_t ID, std::string name, int32_t atlasID)
    : ID(ID), atlasID(atlasID), name(std::move(name)) {
    // Uses this->name because the parameter has already been moved into the member: ID 7 and name
    // "Hero" give "7,Hero".
    sID = std::to_string(ID) + "," + this->name;
}

bool Resource::isAtlasActive() const {
    auto& atlases = GameModel::get()->atlases;
    auto it = atlases.find(atlasID);
    // A missing entry or a null atlas counts as inactive.
    return it != atlases.end() && it->second && it->second->active;
}

RT_DEFINE_CLASS(Resource, "com.vennic.models.Resource", rt::Object) {
    c.ctor<int32_t, std::string, int32_t>();
    c.field("ID", &Resource::ID);
    c.field("atlasID", &Resource::atlasID);
    c.field("name", &Resource::name);
    c.field("sID", &Resource::sID);
    c.method("isAtlasActive", &Resource::isAtlasActive);
    c.method("loadGraphics", &Resource::loadGraphics);
    c.method("unloadGraphics", &Resource::unloadGraphics);
}

}  // namespace com::vennic::models
