// The scene description's by-name description: the fields and the reading operations that
// scripts and data reach by name.

#include "io/XmlByName.h"
#include "kit/assets/ByteArray.h"
#include "models/Scene.h"
#include "physics2d/P2Classes.h"
#include "rt/List.h"
#include "rt/Map.h"

namespace com::vennic::models {

namespace {
// The tile layers of a tile file that by-name code holds as bytes; none without bytes.
std::map<int32_t, scene::TileLayerRef> readRawLayersByName(
    Scene& s, const std::shared_ptr<kit::ByteArray>& bytes, int32_t count) {
    // A null ByteArray becomes a null pointer, which readRawLayers reads as no bytes and so gives
    // no tile layers.
    return s.readRawLayers(bytes ? &bytes->bytes() : nullptr, count);
}

// By name an element is given as its XML text, and a list of elements as a list of such texts;
// malformed text is traced and reads as nothing.
template <auto Read>
auto readListByName(Scene& s, const std::vector<std::string>& texts) {
    auto elements = io::parseEachByName(texts, "Scene");
    // decltype is unevaluated, so `*elements` is never dereferenced on failure; it only names
    // Read's return type, whose value-initialised form is an empty map or vector.
    return elements ? (s.*Read)(*elements) : decltype((s.*Read)(*elements)){};
}
template <auto Read>
auto readOneByName(Scene& s, const std::string& text) {
    auto element = io::parseByName(text, "Scene");
    // On a parse failure the single-element readers give a null shared_ptr, except readAtlases,
    // which gives an empty vector.
    return element ? (s.*Read)(*element) : decltype((s.*Read)(*element)){};
}
std::map<int32_t, scene::layers::RegularLayerRef> readAllLayersByName(
    Scene& s, const std::vector<std::string>& texts,
    const std::map<int32_t, scene::TileLayerRef>& tileLayers) {
    // readAllLayers takes the tile layers as a second argument, so it cannot go through
    // readListByName, which passes only the parsed elements.
    auto elements = io::parseEachByName(texts, "Scene");
    return elements ? s.readAllLayers(*elements, tileLayers)
                    : std::map<int32_t, scene::layers::RegularLayerRef>{};
}
}  // namespace

// Fields are bound by pointer-to-member, so by-name reads and writes reach the scene's own
// members; `loaded` is not registered and so cannot be seen by name.
RT_DEFINE_CLASS(Scene, "com.vennic.models.Scene", rt::Object) {
    c.field("ID", &Scene::ID);
    c.field("name", &Scene::name);
    c.field("sceneWidth", &Scene::sceneWidth);
    c.field("sceneHeight", &Scene::sceneHeight);
    c.field("tileWidth", &Scene::tileWidth);
    c.field("tileHeight", &Scene::tileHeight);
    c.field("gravityX", &Scene::gravityX);
    c.field("gravityY", &Scene::gravityY);
    c.field("eventID", &Scene::eventID);
    c.field("colorBackground", &Scene::colorBackground);
    c.field("layers", &Scene::layers);
    c.field("actors", &Scene::actors);
    c.field("behaviorValues", &Scene::behaviorValues);
    c.field("atlases", &Scene::atlases);
    c.field("retainsAtlases", &Scene::retainsAtlases);
    c.field("wireframes", &Scene::wireframes);
    c.field("joints", &Scene::joints);
    c.field("regions", &Scene::regions);
    c.field("terrainRegions", &Scene::terrainRegions);
    c.field("animatedTiles", &Scene::animatedTiles);
    // The polygon working values are exposed too, so by-name code can see a region or terrain
    // region while it is partly read.
    c.field("shapeList", &Scene::shapeList);
    c.field("currX", &Scene::currX);
    c.field("currY", &Scene::currY);
    c.field("currW", &Scene::currW);
    c.field("currH", &Scene::currH);
    // Each reader that takes elements is wrapped, so by-name callers pass XML text instead.
    c.method("readRegions", &readListByName<&Scene::readRegions>);
    c.method("readRegion", &readOneByName<&Scene::readRegion>);
    // These take points rather than elements and need no wrapping.
    c.method("addPolygonRegion", &Scene::addPolygonRegion);
    c.method("addPolygonTerrain", &Scene::addPolygonTerrain);
    c.method("readTerrainRegions", &readListByName<&Scene::readTerrainRegions>);
    c.method("readTerrainRegion", &readOneByName<&Scene::readTerrainRegion>);
    c.method("readJoints", &readListByName<&Scene::readJoints>);
    c.method("readJoint", &readOneByName<&Scene::readJoint>);
    c.method("readAllLayers", &readAllLayersByName);
    // By name the tile file arrives as a ByteArray rather than a byte vector.
    c.method("readRawLayers", &readRawLayersByName);
    c.method("readAtlases", &readOneByName<&Scene::readAtlases>);
    c.method("readWireframes", &readListByName<&Scene::readWireframes>);
    c.method("readActors", &readListByName<&Scene::readActors>);
    c.method("readActorInstance", &readOneByName<&Scene::readActorInstance>);
    c.method("getID", &Scene::getID);
    // A malformed file raises an rt::TextError through load to the by-name caller.
    c.method("load", &Scene::load);
    c.method("unload", &Scene::unload);
}

}  // namespace com::vennic::models
