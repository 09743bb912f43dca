/*
 * Builds the single game model from the parsed game.xml held by the data loader, and later reads
 * the scene list. The constructor fills the sizes, then the collision polygons, atlases and
 * autotile formats, then the groups with five built-in groups appended, then the collision pairs.
 * After that it builds the static collision map that collides() answers from, reads the initial
 * game attributes, and releases the loader's copy of the XML. get() creates the instance lazily
 * and guards against being re-entered while the data loads. The ByName wrappers let script code
 * pass XML text to the readers.
 */
#include "models/GameModel.h"

#include <algorithm>

#include "engine/Data.h"
#include "io/SpriteReader.h"
#include "io/TextParts.h"
#include "models/EngineLink.h"
#include "models/Scene.h"
#include "physics2d/P2Classes.h"

namespace com::vennic::models {

using io::XmlElement;

std::vector<std::vector<bool>> GameModel::collisionMap;
std::shared_ptr<GameModel> GameModel::instance;

namespace {
// Group ids make a square collision map; beyond this id the map would not fit in memory sensibly.
constexpr int32_t MAX_GROUP_ID = 4095;
// The game's scale: the asset scales go up to 4x.
constexpr int32_t MAX_SCALE = 64;
}  // namespace

// Later calls return the cached instance. The first call needs Data's gameXML to be present, and
// throws when it is not.
std::shared_ptr<GameModel> GameModel::get() {
    if (!instance) {
        // The first call may start the data loading, and resources read during it (a tileset
        // asking whether its atlas is active) build the model and drop the description.
        auto data = Data::get();
        // Data::get() can itself build the model through a resource that asks for it. Rebuilding
        // here would parse a description that has already been cleared.
        if (instance) return instance;
        if (!data->gameXML) throw rt::TextError("GameModel: the game description is not loaded");
        instance = std::make_shared<GameModel>(data->gameXML);
    }
    return instance;
}

GameModel::GameModel(const XmlElement& xml) {
    // Each bounded attribute stays within 0 and its limit; for example, a scale above 64 is
    // refused.
    name = xml.att("name");
    // Sizes of a picture and its scale: bounded so a damaged file is refused with its value
    // instead of reaching the screen set-up.
    width = xml.intAtt("width", 0, io::MAX_SIDE);
    height = xml.intAtt("height", 0, io::MAX_SIDE);
    actualWidth = xml.intAtt("awidth", 0, io::MAX_SIDE);
    actualHeight = xml.intAtt("aheight", 0, io::MAX_SIDE);
    scale = xml.intAtt("scale", 0, MAX_SCALE);
    // A missing defaultSceneID means scene 0.
    defaultSceneID = xml.has("defaultSceneID") ? xml.intAtt("defaultSceneID") : 0;
    shapes = readShapes(xml.child("collisions").children());
    atlases = readAtlases(xml.child("atlases").children());
    autotileFormats = readAutotileFormats(xml.child("autotileFormats").children());
    groups = readGroups(xml.child("groups").children());
    // These built-in groups must be in groups before buildCollisionMap, because the map's size
    // comes from the largest group id.
    groups.push_back(std::make_shared<GroupDef>(REGION_ID, "Regions"));
    groups.push_back(std::make_shared<GroupDef>(PLAYER_ID, "Players"));
    groups.push_back(std::make_shared<GroupDef>(TERRAIN_ID, "Terrain"));
    groups.push_back(std::make_shared<GroupDef>(DOODAD_ID, "Doodads"));
    groups.push_back(std::make_shared<GroupDef>(ACTOR_ID, "Actors"));
    // The collision map and this index are built from collisionGroups, so those pairs are read
    // first.
    groupsCollidesWith.clear();
    collisionGroups = readCollisionGroups(xml.child("cgroups").children());
    buildCollisionMap();
    gameAttributes = readGameAttributes(xml.child("attributes").children());
    // Cleared last, after every read of xml, because xml may be this very element.
    if (Data::instance) Data::instance->gameXML = XmlElement();
}

// Sizes the static map to the largest group id and marks every listed pair in both directions. For
// example, groups with ids -2 to 3 plus a group 9 give a 10-by-10 map.
void GameModel::buildCollisionMap() {
    int32_t maxID = 0;
    for (const auto& g : groups) maxID = std::max(maxID, g->ID);
    // Group ids above 4095 are refused, so the square map never grows beyond 4096 by 4096.
    if (maxID > MAX_GROUP_ID) {
        throw rt::TextError("assets/data/game.xml: group id " + std::to_string(maxID) +
                            " is too large (the largest group id is " +
                            std::to_string(MAX_GROUP_ID) + ")");
    }
    // The map is static and reassigned here, so building a new model replaces the map of the
    // previous one.
    collisionMap.assign(maxID + 1, std::vector<bool>(maxID + 1, false));
    bool noPhysics = engine_link::noPhysics();
    // Without physics, each group is paired with the region group. REGION_ID is negative, so these
    // pairs reach groupsCollidesWith only, never the map.
    if (noPhysics) {
        for (const auto& g : groups)
            collisionGroups.push_back(std::make_shared<CollisionGroupDef>(g->ID, REGION_ID));
    }
    for (const auto& pair : collisionGroups) {
        int32_t g1 = pair->group1, g2 = pair->group2;
        groupsCollidesWith[g1];
        groupsCollidesWith[g2];
        // Only pairs whose ids both lie in 0 to maxID are set, and they are set symmetrically; a
        // pair with a negative id stays out of the map.
        if (!(noPhysics && (g1 < 0 || g2 < 0)) && g1 >= 0 && g2 >= 0 && g1 <= maxID &&
            g2 <= maxID) {
            collisionMap[g1][g2] = true;
            collisionMap[g2][g1] = true;
        }
        // Every pair is recorded both ways, including negative ids; a pair of a group with itself
        // lists that group twice.
        groupsCollidesWith[g1].push_back(g2);
        groupsCollidesWith[g2].push_back(g1);
    }
}

// Ids outside the map, including negative ids such as REGION_ID, never collide here.
bool GameModel::collides(int32_t a, int32_t b) {
    if (a < 0 || b < 0 || a >= static_cast<int32_t>(collisionMap.size()) ||
        b >= static_cast<int32_t>(collisionMap.size()))
        return false;
    return collisionMap[a][b];
}

void GameModel::loadScenes() {
    // Fills scenes only on call. readScenes then drops the loader's scene XML, so a second call
    // reads whatever sceneListXML then holds.
    scenes = readScenes(Data::get()->sceneListXML);
}

std::map<int32_t, std::shared_ptr<Scene>> GameModel::readScenes(const XmlElement& list) {
    std::map<int32_t, std::shared_ptr<Scene>> out;
    // Each child gives one Scene from its id and name; a repeated id keeps the last one.
    for (const XmlElement& e : list.children()) {
        int32_t id = e.intAtt("id");
        out[id] = std::make_shared<Scene>(id, e.att("name"));
    }
    // Releases the loader's parsed scene data once the list has been turned into Scene objects.
    if (Data::instance) {
        Data::instance->scenesXML.reset();
        Data::instance->sceneListXML = XmlElement();
    }
    return out;
}

std::map<int32_t, std::shared_ptr<physics2d::collision::shapes::P2PolygonShape>>
GameModel::readShapes(const std::vector<XmlElement>& elements) {
    using physics2d::common::math::P2Vec2;
    std::map<int32_t, std::shared_ptr<physics2d::collision::shapes::P2PolygonShape>> out;
    for (const XmlElement& e : elements) {
        std::vector<P2Vec2> vertices;
        // Points are written "x,y#x,y#..." and each coordinate is scaled by 3.1 before the winding
        // is normalised and the polygon is made.
        for (const std::string& piece : io::split(e.att("pts"), '#')) {
            std::vector<std::string> xy = io::split(piece, ',');
            double x = rt::parseFloat(xy[0]);
            double y = xy.size() > 1 ? rt::parseFloat(xy[1]) : rt::parseFloat("");
            vertices.emplace_back(x * 3.1, y * 3.1);
        }
        io::SpriteReader::EnsureCorrectVertexDirection(vertices);
        out[e.intAtt("id")] = io::SpriteReader::polygonOf(vertices, e);
    }
    return out;
}

std::map<int32_t, AtlasRef> GameModel::readAtlases(const std::vector<XmlElement>& elements) {
    std::map<int32_t, AtlasRef> out;
    for (const XmlElement& e : elements) {
        int32_t id = e.intAtt("id");
        std::string atlasName = e.att("name");
        // "allScenes" decides when it is present; otherwise the older "start" attribute does.
        // Either way, only the exact text "true" counts.
        bool allScenes =
            e.has("allScenes") ? e.att("allScenes") == "true" : e.att("start") == "true";
        std::vector<int32_t> members;
        std::string text = e.att("members");
        if (!text.empty()) {
            std::vector<std::string> pieces = io::split(text, ',');
            // The list is written with a comma after every id; only the empty piece after the
            // last comma is dropped, so a list without the closing comma keeps its last id.
            if (pieces.back().find_first_not_of(" \t\r\n") == std::string::npos) pieces.pop_back();
            // For example, "4,9,12," gives pieces 4, 9, 12 and an empty piece, which is dropped,
            // leaving members 4, 9, 12; leadingInt reads each id.
            for (const std::string& p : pieces) members.push_back(rt::leadingInt(p));
        }
        out[id] = std::make_shared<Atlas>(id, atlasName, allScenes, std::move(members));
    }
    return out;
}

std::map<int32_t, scene::AutotileFormatRef> GameModel::readAutotileFormats(
    const std::vector<XmlElement>& elements) {
    std::map<int32_t, scene::AutotileFormatRef> out;
    for (const XmlElement& e : elements) {
        std::string formatName = e.att("name");
        int32_t id = e.intAtt("id");
        int32_t across = e.intAtt("across", 0, io::MAX_FRAMES);
        int32_t down = e.intAtt("down", 0, io::MAX_FRAMES);
        std::vector<scene::CornersRef> corners;
        // Only neighbourhood values 0 to 255 exist; flags beyond them are not stored.
        auto put = [&](int64_t index, const scene::CornersRef& c) {
            if (index < 0 || index > 255) return;
            // Grows to the highest flag plus one. Slots that no set names stay null.
            if (index >= static_cast<int64_t>(corners.size())) corners.resize(index + 1);
            corners[index] = c;
        };
        for (const XmlElement& set : e.children()) {
            std::vector<std::string> pts = io::split(set.att("corners"), ' ');
            // Pads a list of fewer than four corners, so pts[0] to pts[3] always exist.
            pts.resize(std::max<size_t>(pts.size(), 4));
            auto c = std::make_shared<scene::Corners>(readPoint(pts[0]), readPoint(pts[1]),
                                                      readPoint(pts[2]), readPoint(pts[3]));
            // Flags are a comma list of single values and ranges. For example, "5,10-12" stores
            // the set at 5, 10, 11 and 12, and "250-300" is cut to 250 to 255.
            for (const std::string& piece : io::split(set.att("flag"), ',')) {
                if (piece.find('-') == std::string::npos) {
                    put(rt::leadingInt(piece), c);
                } else {
                    std::vector<std::string> ab = io::split(piece, '-');
                    int64_t a = rt::leadingInt(ab[0]);
                    int64_t b = rt::leadingInt(ab[1]);
                    for (int64_t i = std::max<int64_t>(a, 0); i <= std::min<int64_t>(b, 255); ++i)
                        put(i, c);
                }
            }
        }
        out[id] = std::make_shared<scene::AutotileFormat>(formatName, id, across, down, corners);
    }
    return out;
}

// Reads "x,y" as two leading integers; without a comma, y is 0.
kit::PointRef GameModel::readPoint(const std::string& text) {
    std::vector<std::string> p = io::split(text, ',');
    double x = rt::leadingInt(p[0]);
    double y = p.size() > 1 ? rt::leadingInt(p[1]) : 0;
    return std::make_shared<kit::Point>(x, y);
}

std::vector<std::shared_ptr<GroupDef>> GameModel::readGroups(
    const std::vector<XmlElement>& elements) {
    std::vector<std::shared_ptr<GroupDef>> out;
    for (const XmlElement& e : elements)
        out.push_back(std::make_shared<GroupDef>(e.intAtt("id"), e.att("name")));
    return out;
}

std::vector<std::shared_ptr<CollisionGroupDef>> GameModel::readCollisionGroups(
    const std::vector<XmlElement>& elements) {
    std::vector<std::shared_ptr<CollisionGroupDef>> out;
    for (const XmlElement& e : elements)
        out.push_back(std::make_shared<CollisionGroupDef>(e.intAtt("g1"), e.intAtt("g2")));
    return out;
}

// Each child is typed by its element name. number, text, bool or boolean, list and map are read;
// other names are skipped. A later attribute with the same name replaces an earlier one.
rt::StrMapRef GameModel::readGameAttributes(const std::vector<XmlElement>& list) {
    auto out = rt::StrMap::make();
    for (const XmlElement& e : list) {
        std::string kind = e.name();
        if (kind == "number") {
            out->set(e.att("name"), e.floatAtt("value"));
        } else if (kind == "text") {
            out->set(e.att("name"), e.att("value"));
        } else if (kind == "bool" || kind == "boolean") {
            // Only the exact text "true" is true.
            out->set(e.att("name"), e.att("value") == "true");
        } else if (kind == "list") {
            auto l = rt::List::make();
            for (const XmlElement& item : e.children()) {
                // Items are placed by their order attribute, not by their position in the file,
                // and an index outside 0 to MAX_LIST_INDEX is reported through item.fail.
                int32_t order = item.intAtt("order");
                if (order < 0 || order > io::MAX_LIST_INDEX)
                    item.fail("list index " + std::to_string(order) + " is out of range 0 to " +
                              std::to_string(io::MAX_LIST_INDEX));
                l->set(order, item.att("value"));
            }
            out->set(e.att("name"), l);
        } else if (kind == "map") {
            auto m = rt::StrMap::make();
            // Keys and values stay text.
            for (const XmlElement& item : e.children()) m->set(item.att("key"), item.att("value"));
            out->set(e.att("name"), m);
        }
    }
    return out;
}

namespace {

// By name an element is given as its XML text, and a list of elements as a list of such texts.
std::map<int32_t, std::shared_ptr<Scene>> readScenesByName(GameModel& m, const std::string& list) {
    // Parses the list text and then delegates, so a script sees the same result, including the
    // release of the loader's scene XML.
    return m.readScenes(XmlElement::parse(list, "readScenes"));
}
auto readShapesByName(GameModel& m, const std::vector<std::string>& elements) {
    return m.readShapes(XmlElement::parseEach(elements, "readShapes"));
}
auto readAtlasesByName(GameModel& m, const std::vector<std::string>& elements) {
    return m.readAtlases(XmlElement::parseEach(elements, "readAtlases"));
}
auto readAutotileFormatsByName(GameModel& m, const std::vector<std::string>& elements) {
    return m.readAutotileFormats(XmlElement::parseEach(elements, "readAutotileFormats"));
}
auto readGroupsByName(GameModel& m, const std::vector<std::string>& elements) {
    return m.readGroups(XmlElement::parseEach(elements, "readGroups"));
}
auto readCollisionGroupsByName(GameModel& m, const std::vector<std::string>& elements) {
    return m.readCollisionGroups(XmlElement::parseEach(elements, "readCollisionGroups"));
}

}  // namespace

// Registers the model for scripts. The read methods that take elements are exposed through the
// ByName wrappers, which parse text first.
RT_DEFINE_CLASS(GameModel, "com.vennic.models.GameModel", rt::Object) {
    c.method("loadScenes", &GameModel::loadScenes);
    c.method("readScenes", &readScenesByName);
    c.method("readShapes", &readShapesByName);
    c.method("readAtlases", &readAtlasesByName);
    c.method("readAutotileFormats", &readAutotileFormatsByName);
    c.method("readPoint", &GameModel::readPoint);
    c.method("readGroups", &readGroupsByName);
    c.method("readCollisionGroups", &readCollisionGroupsByName);
    c.field("name", &GameModel::name);
    c.field("width", &GameModel::width);
    c.field("height", &GameModel::height);
    c.field("actualWidth", &GameModel::actualWidth);
    c.field("actualHeight", &GameModel::actualHeight);
    c.field("scale", &GameModel::scale);
    c.field("defaultSceneID", &GameModel::defaultSceneID);
    c.field("gameAttributes", &GameModel::gameAttributes);
    c.field("groups", &GameModel::groups);
    c.field("groupsCollidesWith", &GameModel::groupsCollidesWith);
    c.field("collisionGroups", &GameModel::collisionGroups);
    c.field("shapes", &GameModel::shapes);
    c.field("atlases", &GameModel::atlases);
    c.field("scenes", &GameModel::scenes);
    c.field("autotileFormats", &GameModel::autotileFormats);
    c.staticField("INHERIT_ID", &GameModel::INHERIT_ID);
    c.staticField("REGION_ID", &GameModel::REGION_ID);
    c.staticField("PLAYER_ID", &GameModel::PLAYER_ID);
    c.staticField("TERRAIN_ID", &GameModel::TERRAIN_ID);
    c.staticField("DOODAD_ID", &GameModel::DOODAD_ID);
    c.staticField("ACTOR_ID", &GameModel::ACTOR_ID);
    c.staticField("collisionMap", &GameModel::collisionMap);
    c.staticField("instance", &GameModel::instance);
}

}  // namespace com::vennic::models
