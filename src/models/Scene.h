#pragma once
// The description of one scene: size and tile size, gravity, placed actors, behaviours, regions,
// terrain regions and outlines, joints, layers, background colour and atlases, read from
// "assets/data/scene-<ID>.xml" and its tile file "assets/data/scene-<ID>.scn" by load.
// Its definitions are split over Scene.cpp (loading and reading) and SceneReflect.cpp (the class
// description).

#include <map>
#include <optional>
#include <vector>

#include "io/XmlElement.h"
#include "kit/geom/Point.h"
#include "models/Background.h"
#include "models/Resource.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace com::vennic::models {

class Scene : public rt::Object {
    // ---- class description (SceneReflect.cpp) ----
    RT_CLASS(Scene)
public:
    // ---- fields, loading and reading (Scene.cpp) ----
    static constexpr int32_t MAX_VERTICES = 200;

    Scene(int32_t ID, std::string name);

    int32_t ID;
    std::string name;
    int32_t sceneWidth = 0;
    int32_t sceneHeight = 0;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    double gravityX = 0;
    double gravityY = 0;
    int32_t eventID = 0;
    ResourceRef colorBackground;  // a ColorBackground or GradientBackground, or null
    std::map<int32_t, scene::layers::RegularLayerRef> layers;
    std::map<int32_t, scene::ActorInstanceRef> actors;
    rt::StrMapRef behaviorValues;  // behaviour id text -> BehaviorInstance
    std::vector<int32_t> atlases;
    bool retainsAtlases = true;
    std::vector<std::shared_ptr<scene::Wireframe>> wireframes;
    std::map<int32_t, std::shared_ptr<physics2d::dynamics::joints::P2JointDef>> joints;
    std::map<int32_t, std::shared_ptr<scene::RegionDef>> regions;
    std::map<int32_t, std::shared_ptr<scene::TerrainDef>> terrainRegions;
    std::vector<scene::TileRef> animatedTiles;
    // True between load and unload.
    bool loaded = false;

    // Working values of the polygon region or terrain region being read.
    scene::ShapeList shapeList;
    double currX = 0, currY = 0, currW = 0, currH = 0;

    // Reads both files; a malformed file raises an rt::TextError naming it.
    virtual void load();
    // Drops what load built; sizes, gravity, eventID and the atlases stay.
    virtual void unload();

    virtual std::map<int32_t, std::shared_ptr<scene::RegionDef>> readRegions(
        const std::vector<io::XmlElement>& list);
    virtual std::shared_ptr<scene::RegionDef> readRegion(const io::XmlElement& e);
    virtual void addPolygonRegion(const std::vector<kit::PointRef>& points);
    virtual void addPolygonTerrain(const std::vector<kit::PointRef>& points);
    virtual std::map<int32_t, std::shared_ptr<scene::TerrainDef>> readTerrainRegions(
        const std::vector<io::XmlElement>& list);
    virtual std::shared_ptr<scene::TerrainDef> readTerrainRegion(const io::XmlElement& e);
    virtual std::map<int32_t, std::shared_ptr<physics2d::dynamics::joints::P2JointDef>> readJoints(
        const std::vector<io::XmlElement>& list);
    virtual std::shared_ptr<physics2d::dynamics::joints::P2JointDef> readJoint(
        const io::XmlElement& e);
    virtual std::map<int32_t, scene::layers::RegularLayerRef> readAllLayers(
        const std::vector<io::XmlElement>& list,
        const std::map<int32_t, scene::TileLayerRef>& tileLayers);
    // The tile layers of a tile file (see readRawLayer); no bytes give none.
    virtual std::map<int32_t, scene::TileLayerRef> readRawLayers(const std::vector<uint8_t>* bytes,
                                                                 int32_t count);
    virtual std::vector<int32_t> readAtlases(const io::XmlElement& e);
    virtual std::vector<std::shared_ptr<scene::Wireframe>> readWireframes(
        const std::vector<io::XmlElement>& list);
    virtual std::map<int32_t, scene::ActorInstanceRef> readActors(
        const std::vector<io::XmlElement>& list);
    virtual scene::ActorInstanceRef readActorInstance(const io::XmlElement& e);
    virtual int32_t getID() const { return ID; }

    // The tile layers of a tile file held in memory (for tools and tests); `source` names it.
    std::map<int32_t, scene::TileLayerRef> readTileFile(const std::vector<uint8_t>& bytes,
                                                        int32_t count, const std::string& source);
    // Reads the scene description from XML text instead of the asset registry (`source` names it).
    void loadFrom(const std::string& xmlText, const std::vector<uint8_t>* tileBytes,
                  const std::string& source);

private:
    class ByteReader;
    scene::TileLayerRef readRawLayer(ByteReader& bytes, int32_t length);
    void readPolygonOutline(const std::string& pts, bool terrain);
};

using SceneRef = std::shared_ptr<Scene>;

}  // namespace com::vennic::models
