#pragma once
// The one description of the game as a whole, built from "assets/data/game.xml": name and sizes,
// groups and which of them collide, tile collision polygons, atlases, autotile formats, initial
// game attributes and, once play starts, the scene list of "assets/data/scenes.xml".

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/XmlElement.h"
#include "kit/geom/Point.h"
#include "models/Atlas.h"
#include "models/CollisionGroupDef.h"
#include "models/GroupDef.h"
#include "models/scene/AutotileFormat.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"

namespace com::vennic::models {

class Scene;

class GameModel : public rt::Object {
    RT_CLASS(GameModel)
public:
    static constexpr int32_t INHERIT_ID = -1000;
    static constexpr int32_t REGION_ID = -2;
    static constexpr int32_t PLAYER_ID = 0;
    static constexpr int32_t TERRAIN_ID = 1;
    static constexpr int32_t DOODAD_ID = 2;
    static constexpr int32_t ACTOR_ID = 3;

    // collisionMap[a][b]: groups a and b collide; (maxID + 1) square.
    static std::vector<std::vector<bool>> collisionMap;
    static std::shared_ptr<GameModel> instance;

    // The game model, built from the data loader's parsed game.xml on the first call.
    static std::shared_ptr<GameModel> get();

    explicit GameModel(const io::XmlElement& xml);

    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t actualWidth = 0;
    int32_t actualHeight = 0;
    int32_t scale = 0;
    int32_t defaultSceneID = 0;
    std::vector<std::shared_ptr<GroupDef>> groups;
    std::map<int32_t, std::vector<int32_t>> groupsCollidesWith;
    std::vector<std::shared_ptr<CollisionGroupDef>> collisionGroups;
    rt::StrMapRef gameAttributes;
    std::map<int32_t, std::shared_ptr<physics2d::collision::shapes::P2PolygonShape>> shapes;
    std::map<int32_t, AtlasRef> atlases;
    std::map<int32_t, std::shared_ptr<Scene>> scenes;  // empty until loadScenes
    std::map<int32_t, scene::AutotileFormatRef> autotileFormats;

    // Whether groups a and b collide by the collision map (false outside the map).
    static bool collides(int32_t a, int32_t b);

    virtual void loadScenes();
    virtual std::map<int32_t, std::shared_ptr<Scene>> readScenes(const io::XmlElement& list);
    virtual std::map<int32_t, std::shared_ptr<physics2d::collision::shapes::P2PolygonShape>>
    readShapes(const std::vector<io::XmlElement>& elements);
    virtual std::map<int32_t, AtlasRef> readAtlases(const std::vector<io::XmlElement>& elements);
    virtual std::map<int32_t, scene::AutotileFormatRef> readAutotileFormats(
        const std::vector<io::XmlElement>& elements);
    virtual kit::PointRef readPoint(const std::string& text);
    virtual std::vector<std::shared_ptr<GroupDef>> readGroups(
        const std::vector<io::XmlElement>& elements);
    virtual std::vector<std::shared_ptr<CollisionGroupDef>> readCollisionGroups(
        const std::vector<io::XmlElement>& elements);
    static rt::StrMapRef readGameAttributes(const std::vector<io::XmlElement>& list);

private:
    void buildCollisionMap();
};

using GameModelRef = std::shared_ptr<GameModel>;

}  // namespace com::vennic::models
