/*
 * Reads a scene from its XML file and an optional binary tile file. load finds both by scene id,
 * and loadFrom reads sizes, gravity, actors, behaviours, joints, regions, terrain, wireframes,
 * layers and atlases in that order. Polygon regions are split into convex pieces, and the pieces
 * are built through the shared currX, currY, currW, currH and shapeList members, so region readers
 * set those before and reset shapeList after. Tile layers come from ByteReader records that
 * readRawLayer expands into cells. Element errors are rethrown with the element's location.
 */
#include "models/Scene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "behavior/BehaviorInstance.h"
#include "engine/Data.h"
#include "graphics/BlendModes.h"
#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/SpriteReader.h"
#include "io/TextParts.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "models/background/ImageBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "rt/List.h"
#include "rt/Map.h"
#include "utils/PolyDecompBayazit.h"

namespace com::vennic::models {

using io::XmlElement;
using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;
namespace link = engine_link;

// Big-endian signed reads over the tile file; reading past the end raises an rt::TextError.
class Scene::ByteReader {
public:
    // Keeps only a reference to the bytes, so the vector must outlive the reader.
    ByteReader(const std::vector<uint8_t>& bytes, std::string source)
        : b_(bytes), source_(std::move(source)) {}

    int32_t readInt() {
        need(4);
        // Big-endian: bytes 00 00 01 02 give 258, and FF FF FF FF gives -1.
        uint32_t v = (uint32_t(b_[pos_]) << 24) | (uint32_t(b_[pos_ + 1]) << 16) |
                     (uint32_t(b_[pos_ + 2]) << 8) | uint32_t(b_[pos_ + 3]);
        pos_ += 4;
        return static_cast<int32_t>(v);
    }
    int16_t readShort() {
        need(2);
        // Bytes FF FE give -2.
        uint16_t v = static_cast<uint16_t>((b_[pos_] << 8) | b_[pos_ + 1]);
        pos_ += 2;
        return static_cast<int16_t>(v);
    }
    size_t position() const { return pos_; }
    // Seeking to exactly the end is allowed; only reads past it fail.
    void seek(size_t p) {
        if (p > b_.size()) fail(p);
        pos_ = p;
    }
    const std::string& source() const { return source_; }
    // True the first time a bad (tileset, tile) reference of this file is met, so that each is
    // reported once however many runs repeat it.
    bool firstMention(int32_t tilesetID, int32_t tileID) {
        return mentioned_.emplace(tilesetID, tileID).second;
    }

private:
    void need(size_t n) {
        // Subtracting from the size cannot overflow the way pos_ + n could, because seek and need
        // keep pos_ within the size.
        if (b_.size() - pos_ < n) fail(pos_ + n);
    }
    [[noreturn]] void fail(size_t at) const {
        throw rt::TextError(source_ + ": unexpected end of file (byte " + std::to_string(at) +
                            " of " + std::to_string(b_.size()) + ")");
    }
    const std::vector<uint8_t>& b_;
    std::string source_;
    size_t pos_ = 0;
    std::set<std::pair<int32_t, int32_t>> mentioned_;
};

namespace {

// A scene side in pixels: as many tiles of the largest size as a tile layer has columns.
constexpr int32_t MAX_SCENE_SIDE = scene::TileLayer::MAX_COLUMNS * io::MAX_SIDE;

// Id 3 with ".xml" gives "assets/data/scene-3.xml".
std::string sceneFile(int32_t id, const char* ext) {
    return "assets/data/scene-" + std::to_string(id) + ext;
}

// Rejects a zero side before any division by it. Negative sides pass this check.
void requireTileSize(int32_t tw, int32_t th, const std::string& where) {
    if (tw == 0 || th == 0) throw rt::TextError(where + ": Illegal Grid, sizes cannot be 0.");
}

// A tile layer of the scene's grid of `columns` x `rows` cells. Counts come in 64 bits, as sizes
// such as a width of -2147483648 in tiles of -1 give one that no 32-bit integer holds; a grid
// beyond the tile layer's bounds raises an rt::TextError that gives the scene sizes it came from.
void checkGrid(const Scene& s, int64_t columns, int64_t rows) {
    try {
        scene::TileLayer::checkSize(columns, rows);
    } catch (const rt::TextError& err) {
        // Keeps the tile layer's message and puts the four scene sizes before it.
        throw rt::TextError("width " + std::to_string(s.sceneWidth) + ", height " +
                            std::to_string(s.sceneHeight) + ", tilew " +
                            std::to_string(s.tileWidth) + ", tileh " +
                            std::to_string(s.tileHeight) + ": " + err.text());
    }
}

// The casts to 32 bits run only after checkGrid has accepted the counts.
scene::TileLayerRef makeTileLayer(Scene& s, int32_t layerID, int32_t zOrder, int64_t columns,
                                  int64_t rows) {
    checkGrid(s, columns, rows);
    return std::make_shared<scene::TileLayer>(layerID, zOrder, &s, static_cast<int32_t>(columns),
                                              static_cast<int32_t>(rows));
}

}  // namespace

Scene::Scene(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}

// A missing XML file is an error. A missing tile file is not: loadFrom then gets null and builds
// empty layers.
void Scene::load() {
    std::string xmlName = sceneFile(ID, ".xml");
    std::optional<std::string> text = Data::assetText(xmlName);
    if (!text) throw rt::TextError("Scene - Could not load " + xmlName);
    std::optional<std::vector<uint8_t>> bytes = Data::assetBytes(sceneFile(ID, ".scn"));
    loadFrom(*text, bytes ? &*bytes : nullptr, xmlName);
}

void Scene::loadFrom(const std::string& xmlText, const std::vector<uint8_t>* tileBytes,
                     const std::string& source) {
    XmlElement root = XmlElement::parse(xmlText, source);
    if (!root) throw rt::TextError(source + " holds no element");
    int32_t depth = root.intAtt("depth", 0, io::MAX_LAYERS);
    sceneWidth = root.intAtt("width", 0, MAX_SCENE_SIDE);
    sceneHeight = root.intAtt("height", 0, MAX_SCENE_SIDE);
    tileWidth = root.intAtt("tilew", 0, io::MAX_SIDE);
    tileHeight = root.intAtt("tileh", 0, io::MAX_SIDE);
    // The tile file's layers take their grid from these values: they are checked here, so that
    // an error names this file and element rather than the tile file.
    if (tileBytes) {
        requireTileSize(tileWidth, tileHeight, root.where());
        try {
            checkGrid(*this, sceneWidth / tileWidth, sceneHeight / tileHeight);
        } catch (const rt::TextError& err) {
            root.rethrowWithin(err);
        }
    }
    gravityX = root.floatAtt("gravx");
    gravityY = root.floatAtt("gravy");
    // Cleared before the tile file, whose tiles refill it.
    animatedTiles.clear();
    actors = readActors(root.child("actors").children());
    behaviorValues = io::ActorTypeReader::readBehaviors(root.child("snippets"));
    // Optional: a missing attribute counts as the empty text.
    std::string eventText = root.has("eventsnippetid") ? root.att("eventsnippetid") : std::string();
    if (!eventText.empty()) {
        // Only a non-negative leading number adds a behaviour, keyed by the whole text and given
        // an empty parameter map.
        eventID = rt::leadingInt(eventText);
        if (eventID >= 0)
            behaviorValues->set(eventText, std::make_shared<behavior::BehaviorInstance>(
                                               eventID, rt::StrMap::make()));
    }
    // Runs after the event behaviour is added, so it is checked with the rest.
    Data::get()->checkBehaviors(root, behaviorValues);
    joints = readJoints(root.child("joints").children());
    regions = readRegions(root.child("regions").children());
    terrainRegions = readTerrainRegions(root.child("terrainRegions").children());
    wireframes = readWireframes(root.child("terrain").children());
    std::string tileSource =
        source.size() > 4 ? source.substr(0, source.size() - 4) + ".scn" : source + ".scn";
    std::map<int32_t, scene::TileLayerRef> tileLayers =
        tileBytes ? readTileFile(*tileBytes, depth, tileSource) : readRawLayers(nullptr, depth);
    layers = readAllLayers(root.child("layers").children(), tileLayers);
    XmlElement atlasElement = root.findChild("atlases");
    // With no atlases element the scene retains atlases and its own atlas list stays empty.
    retainsAtlases = atlasElement ? atlasElement.att("retainAtlases") == "true" : true;
    atlases = retainsAtlases ? std::vector<int32_t>() : readAtlases(atlasElement);
    loaded = true;
}

void Scene::unload() {
    // Sizes, gravity, eventID and the atlas list survive unload; only the loaded content is
    // dropped.
    colorBackground = nullptr;
    actors.clear();
    behaviorValues = nullptr;
    layers.clear();
    wireframes.clear();
    joints.clear();
    regions.clear();
    terrainRegions.clear();
    animatedTiles.clear();
    loaded = false;
}

// ---- placed actors ------------------------------------------------------------------------------

std::map<int32_t, scene::ActorInstanceRef> Scene::readActors(const std::vector<XmlElement>& list) {
    // Keyed by "aid": a later duplicate replaces an earlier one, and left-out placements are
    // skipped.
    std::map<int32_t, scene::ActorInstanceRef> out;
    for (const XmlElement& e : list) {
        scene::ActorInstanceRef a = readActorInstance(e);
        if (a) out[e.intAtt("aid")] = a;
    }
    return out;
}

scene::ActorInstanceRef Scene::readActorInstance(const XmlElement& e) {
    int32_t aid = e.intAtt("aid");
    int32_t x = e.intAtt("x");
    int32_t y = e.intAtt("y");
    // "sx" then "sy": a missing "sx" leaves both at 1, a missing "sy" leaves only scaleY at 1.
    double scaleX = 1, scaleY = 1;
    if (e.has("sx")) {
        scaleX = e.floatAtt("sx");
        if (e.has("sy")) scaleY = e.floatAtt("sy");
    }
    int32_t z = e.intAtt("z");
    int32_t angle = e.intAtt("a");
    int32_t group = e.intAtt("group");
    int32_t typeID = e.intAtt("id");
    bool customized = e.boolAtt("c");
    rt::StrMapRef values =
        customized ? io::ActorTypeReader::readBehaviors(e.child("snippets")) : nullptr;
    Data::get()->checkBehaviors(e, values);
    // A zero on either axis resets both: sx 0 and sy 2 give 1 and 1.
    if (scaleX == 0 || scaleY == 0) scaleX = scaleY = 1;
    // A placement whose id names no resource is left out; one naming another kind fails below.
    std::string problem;
    if (!Data::get()->resourceOfKind<Resource>(typeID, &problem)) {
        rt::trace("Scene", 0,
                  "Warning: " + e.where() + ": actor type " + problem + "; the actor is left out");
        return nullptr;
    }
    scene::ActorInstanceRef a;
    try {
        a = std::make_shared<scene::ActorInstance>(aid, x, y, scaleX, scaleY, z, angle, group,
                                                   typeID, values, customized);
    } catch (const rt::TextError& err) {
        e.rethrowWithin(err);
    }
    // When the type resolves, its group replaces the element's "group" attribute.
    if (a->actorType) a->groupID = a->actorType->groupID;
    return a;
}

// ---- joints -----------------------------------------------------------------------------------

std::map<int32_t, std::shared_ptr<physics2d::dynamics::joints::P2JointDef>> Scene::readJoints(
    const std::vector<XmlElement>& list) {
    // Keyed by joint ID. Unsupported kinds give null and are skipped, and a later duplicate wins.
    std::map<int32_t, std::shared_ptr<physics2d::dynamics::joints::P2JointDef>> out;
    for (const XmlElement& e : list)
        if (auto j = readJoint(e)) out[j->ID] = j;
    return out;
}

std::shared_ptr<physics2d::dynamics::joints::P2JointDef> Scene::readJoint(const XmlElement& e) {
    using namespace physics2d::dynamics::joints;
    std::string kind = e.name();
    int32_t id = e.intAtt("id");
    int32_t a1 = e.intAtt("a1");
    int32_t a2 = e.intAtt("a2");
    bool collide = e.boolAtt("collide");
    std::shared_ptr<P2JointDef> def;
    // The engine computes the anchors when it makes the joint.
    auto noAnchors = [](auto& d) {
        d.localAnchorA.setZero();
        d.localAnchorB.setZero();
    };
    auto common = [&](P2JointDef& d) {
        d.ID = id;
        d.actor1 = a1;
        d.actor2 = a2;
        d.collideConnected = collide;
    };
    if (kind == "STICK_JOINT") {
        auto d = std::make_shared<P2DistanceJointDef>();
        common(*d);
        noAnchors(*d);
        d->dampingRatio = e.floatAtt("damping");
        d->frequencyHz = e.floatAtt("freq");
        def = d;
    } else if (kind == "HINGE_JOINT") {
        auto d = std::make_shared<P2RevoluteJointDef>();
        common(*d);
        noAnchors(*d);
        d->enableLimit = e.boolAtt("limit");
        d->enableMotor = e.boolAtt("motor");
        d->lowerAngle = e.floatAtt("lower");
        d->upperAngle = e.floatAtt("upper");
        d->maxMotorTorque = e.floatAtt("torque");
        d->motorSpeed = e.floatAtt("speed");
        def = d;
    } else if (kind == "SLIDING_JOINT") {
        auto d = std::make_shared<P2LineJointDef>();
        common(*d);
        noAnchors(*d);
        d->enableLimit = e.boolAtt("limit");
        d->enableMotor = e.boolAtt("motor");
        d->lowerTranslation = e.floatAtt("lower");
        d->upperTranslation = e.floatAtt("upper");
        d->maxMotorForce = e.floatAtt("force");
        d->motorSpeed = e.floatAtt("speed");
        // The sliding axis comes straight from "x" and "y", in the joint's local frame.
        d->localAxisA.x = e.floatAtt("x");
        d->localAxisA.y = e.floatAtt("y");
        def = d;
    } else {
        // Any other element name is reported, and the null def is dropped by readJoints.
        rt::trace("Scene", 558, "Error: unsuppported joint type: " + kind);
    }
    return def;
}

// ---- regions and terrain regions ---------------------------------------------------------------

std::map<int32_t, std::shared_ptr<scene::RegionDef>> Scene::readRegions(
    const std::vector<XmlElement>& list) {
    // readRegion never answers null, so each element gives an entry; a later duplicate ID wins.
    std::map<int32_t, std::shared_ptr<scene::RegionDef>> out;
    for (const XmlElement& e : list) {
        auto r = readRegion(e);
        out[r->ID] = r;
    }
    return out;
}

// The text is a count followed by x,y pairs. "4,0,0,1,1" holds only 2 points and is rejected. The
// !(count <= held) form also rejects a count that is not a number.
void Scene::readPolygonOutline(const std::string& pts, bool terrain) {
    std::vector<std::string> values = io::split(pts, ',');
    double count = rt::parseFloat(values[0]);
    int64_t held = static_cast<int64_t>(values.size() - 1) / 2;
    if (!(count <= static_cast<double>(held)))
        throw rt::TextError("\"pts\" lists " + values[0] + " points but holds " +
                            std::to_string(held));
    if (count > MAX_VERTICES)
        throw rt::TextError("\"pts\" lists " + values[0] + " points (at most " +
                            std::to_string(MAX_VERTICES) + ")");
    std::vector<kit::PointRef> points;
    for (int64_t i = 0; i < count; ++i)
        points.push_back(std::make_shared<kit::Point>(rt::parseFloat(values[2 * i + 1]),
                                                      rt::parseFloat(values[2 * i + 2])));
    // Each convex piece goes through the callback, and terrain decides which builder appends it to
    // shapeList.
    utils::PolyDecompBayazit poly(points);
    poly.decompose([&](utils::PolyDecompBayazit& piece) {
        if (terrain)
            addPolygonTerrain(piece.points);
        else
            addPolygonRegion(piece.points);
    });
}

// Passes the count and the coordinates as text to the sprite reader, along with the position and
// size that the caller left in currX..currH.
void Scene::addPolygonRegion(const std::vector<kit::PointRef>& points) {
    std::vector<std::string> params;
    params.push_back(std::to_string(points.size()));
    for (const auto& p : points) {
        params.push_back(rt::floatText(p->x));
        params.push_back(rt::floatText(p->y));
    }
    shapeList.push_back(
        io::SpriteReader::createShape("polyregion", params, currX, currY, currW, currH));
}

// Terrain pieces are built exactly like region pieces.
void Scene::addPolygonTerrain(const std::vector<kit::PointRef>& points) {
    addPolygonRegion(points);
}

std::shared_ptr<scene::RegionDef> Scene::readRegion(const XmlElement& e) {
    std::string type = e.att("type");
    int32_t id = e.intAtt("id");
    std::string regionName = e.att("name");
    double x = link::toPhysicalUnits(e.floatAtt("x"));
    double y = link::toPhysicalUnits(e.floatAtt("y"));
    // Reset because addPolygonRegion appends to this member.
    shapeList = scene::ShapeList();
    kit::RectangleRef bounds;
    bool noPhysics = link::noPhysics();
    try {
        if (type == "box" || type == "poly") {
            double w = e.floatAtt("w"), h = e.floatAtt("h");
            // Without physics only a bounds rectangle is made; "pts" is ignored and the shape list
            // stays empty.
            if (noPhysics) {
                bounds = std::make_shared<kit::Rectangle>(0, 0, w, h);
            } else if (type == "poly" && e.has("pts")) {
                currX = x;
                currY = y;
                currW = w;
                currH = h;
                readPolygonOutline(e.att("pts"), false);
            } else {
                // A polygon without points is a box like any other: half sizes in physics units.
                auto box = std::make_shared<P2PolygonShape>();
                box->setAsBox(link::toPhysicalUnits(w) / 2, link::toPhysicalUnits(h) / 2);
                shapeList.push_back(box);
            }
        } else {
            // Any type other than "box" and "poly" is read as a circle.
            double rad = e.floatAtt("rad");
            if (noPhysics) {
                bounds = std::make_shared<kit::Rectangle>(0, 0, 2 * rad, 2 * rad);
            } else {
                auto circle = std::make_shared<P2CircleShape>();
                circle->setRadius(link::toPhysicalUnits(rad));
                shapeList.push_back(circle);
            }
        }
    } catch (const rt::TextError& err) {
        e.rethrowWithin(err);
    }
    auto region =
        std::make_shared<scene::RegionDef>(std::move(shapeList), id, regionName, x, y, 0, bounds);
    // The member is emptied again after the move, so the next reader starts clean.
    shapeList = scene::ShapeList();
    return region;
}

std::map<int32_t, std::shared_ptr<scene::TerrainDef>> Scene::readTerrainRegions(
    const std::vector<XmlElement>& list) {
    std::map<int32_t, std::shared_ptr<scene::TerrainDef>> out;
    for (const XmlElement& e : list) {
        auto t = readTerrainRegion(e);
        out[t->ID] = t;
    }
    return out;
}

std::shared_ptr<scene::TerrainDef> Scene::readTerrainRegion(const XmlElement& e) {
    std::string type = e.att("type");
    int32_t id = e.intAtt("id");
    std::string regionName = e.att("name");
    int32_t group = e.intAtt("group");
    double x = link::toPhysicalUnits(e.floatAtt("x"));
    double y = link::toPhysicalUnits(e.floatAtt("y"));
    int32_t r = e.intAtt("r"), g = e.intAtt("g"), b = e.intAtt("b");
    // Packs the colour as 0xRRGGBB: r 255, g 128, b 0 give 0xFF8000.
    int32_t fill = static_cast<int32_t>((static_cast<uint32_t>(r) << 16) |
                                        (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
    shapeList = scene::ShapeList();
    try {
        // Terrain has no separate no-physics branch, and a "poly" always needs "pts".
        if (type == "box") {
            auto box = std::make_shared<P2PolygonShape>();
            box->setAsBox(link::toPhysicalUnits(e.floatAtt("w")) / 2,
                          link::toPhysicalUnits(e.floatAtt("h")) / 2);
            shapeList.push_back(box);
        } else if (type == "poly") {
            currX = x;
            currY = y;
            currW = e.floatAtt("w");
            currH = e.floatAtt("h");
            readPolygonOutline(e.att("pts"), true);
        } else {
            auto circle = std::make_shared<P2CircleShape>();
            circle->setRadius(link::toPhysicalUnits(e.floatAtt("rad")));
            shapeList.push_back(circle);
        }
    } catch (const rt::TextError& err) {
        e.rethrowWithin(err);
    }
    auto terrain = std::make_shared<scene::TerrainDef>(std::move(shapeList), id, regionName, x, y,
                                                       group, fill);
    shapeList = scene::ShapeList();
    return terrain;
}

std::vector<std::shared_ptr<scene::Wireframe>> Scene::readWireframes(
    const std::vector<XmlElement>& list) {
    std::vector<std::shared_ptr<scene::Wireframe>> out;
    for (const XmlElement& e : list) {
        double x = e.floatAtt("x"), y = e.floatAtt("y");
        std::vector<std::string> pts = io::split(e.att("pts"), ',');
        // Without physics no wireframe is built, but the attributes above are still read.
        if (link::noPhysics()) continue;
        io::SpriteReader::Wireframe w;
        try {
            w = io::SpriteReader::createWireframe(pts);
        } catch (const rt::TextError& err) {
            e.rethrowWithin(err);
        }
        // Only the position is converted to physics units; the size and edges come from
        // createWireframe.
        out.push_back(std::make_shared<scene::Wireframe>(link::toPhysicalUnits(x),
                                                         link::toPhysicalUnits(y), w.width,
                                                         w.height, std::move(w.edges), nullptr));
    }
    return out;
}

// ---- layers -----------------------------------------------------------------------------------

std::map<int32_t, scene::layers::RegularLayerRef> Scene::readAllLayers(
    const std::vector<XmlElement>& list, const std::map<int32_t, scene::TileLayerRef>& tileLayers) {
    std::map<int32_t, scene::layers::RegularLayerRef> out;
    for (const XmlElement& e : list) {
        std::string kind = e.name();
        // Colour and gradient backgrounds are not layers. The last one read becomes
        // colorBackground.
        if (kind == "color-bg" || kind == "grad-bg") {
            colorBackground = io::BackgroundReader().read(0, 0, kind, "", e);
            continue;
        }
        int32_t id = e.intAtt("id");
        std::string layerName = e.att("name");
        int32_t order = e.intAtt("order");
        double sfx = e.floatAtt("scrollFactorX");
        double sfy = e.floatAtt("scrollFactorY");
        // A percentage: 50 gives 0.5.
        double opacity = e.floatAtt("opacity") / 100;
        std::optional<std::string> blend = graphics::BlendModes::get(e.att("blendMode"));
        if (kind == "layer") {
            scene::TileLayerRef tiles;
            auto it = tileLayers.find(id);
            if (it != tileLayers.end()) {
                tiles = it->second;
            } else {
                // A layer without a tile record gets empty cells on a rounded-up grid: width 100
                // with 32-pixel tiles gives 4 columns.
                requireTileSize(tileWidth, tileHeight, e.where());
                auto cols =
                    static_cast<int64_t>(std::ceil(static_cast<double>(sceneWidth) / tileWidth));
                auto rows =
                    static_cast<int64_t>(std::ceil(static_cast<double>(sceneHeight) / tileHeight));
                try {
                    tiles = makeTileLayer(*this, id, order, cols, rows);
                } catch (const rt::TextError& err) {
                    e.rethrowWithin(err);
                }
            }
            // The name comes from the XML, since the tile record carries only an id and z.
            tiles->name = layerName;
            out[id] = scene::Layer::create(id, layerName, order, sfx, sfy, opacity, blend, tiles);
        } else if (kind == "background") {
            int32_t rid = e.intAtt("rid");
            bool custom = e.boolAtt("customScrollFactor");
            std::string problem;
            // A missing image background only warns; the layer is still made with its rid. Other
            // element names are skipped without a message.
            if (!Data::get()->resourceOfKind<background::ImageBackground>(rid, &problem))
                rt::trace("Scene", 0,
                          "Warning: " + e.where() + ": rid " + problem +
                              "; the layer shows no background");
            out[id] = std::make_shared<scene::layers::BackgroundLayer>(
                id, layerName, order, sfx, sfy, opacity, blend, rid, custom);
        }
    }
    return out;
}

// Reads the comma-separated "members" by the leading number of each piece. Empty pieces are
// skipped, unknown atlases are reported, and atlases flagged allScenes are left out.
std::vector<int32_t> Scene::readAtlases(const XmlElement& e) {
    std::vector<int32_t> out;
    std::string members = e.att("members");
    if (members.empty()) return out;
    auto& atlasMap = GameModel::get()->atlases;
    for (const std::string& piece : io::split(members, ',')) {
        if (piece.empty()) continue;
        auto it = atlasMap.find(rt::leadingInt(piece));
        if (it == atlasMap.end() || !it->second) {
            rt::trace("Scene", 0,
                      "Warning: " + e.where() + ": atlas " + piece + " names no atlas; skipped");
            continue;
        }
        if (it != atlasMap.end() && it->second && !it->second->allScenes) out.push_back(it->first);
    }
    return out;
}

// ---- tile file --------------------------------------------------------------------------------

std::map<int32_t, scene::TileLayerRef> Scene::readRawLayers(const std::vector<uint8_t>* bytes,
                                                            int32_t count) {
    // Null bytes give an empty map.
    if (!bytes) return {};
    return readTileFile(*bytes, count, sceneFile(ID, ".scn"));
}

std::map<int32_t, scene::TileLayerRef> Scene::readTileFile(const std::vector<uint8_t>& bytes,
                                                           int32_t count,
                                                           const std::string& source) {
    std::map<int32_t, scene::TileLayerRef> out;
    ByteReader reader(bytes, source);
    std::vector<int32_t> lengths;
    // The file starts with one length per layer, count of them, before any record.
    for (int32_t i = 0; i < count; ++i) lengths.push_back(reader.readInt());
    for (size_t k = 0; k < lengths.size(); ++k) {
        int32_t length = lengths[k];
        // A record needs at least 8 bytes for its layer id and z.
        if (length < 8) {
            throw rt::TextError(source + ": layer record " + std::to_string(k) + " has length " +
                                std::to_string(length) + " (at least 8)");
        }
        size_t start = reader.position();
        scene::TileLayerRef layer = readRawLayer(reader, length);
        // The next record starts where this one ends by its length, whatever its runs held.
        reader.seek(start + static_cast<size_t>(length));
        // A later record with the same layer id replaces an earlier one.
        out[layer->layerID] = layer;
    }
    return out;
}

scene::TileLayerRef Scene::readRawLayer(ByteReader& bytes, int32_t length) {
    requireTileSize(tileWidth, tileHeight, bytes.source());
    // Truncating division: width 100 with 32-pixel tiles gives 3 columns.
    int64_t columns = int64_t{sceneWidth} / tileWidth;
    int64_t rows = int64_t{sceneHeight} / tileHeight;
    int32_t layerID = bytes.readInt();
    int32_t z = bytes.readInt();
    scene::TileLayerRef layer;
    try {
        layer = makeTileLayer(*this, layerID, z, columns, rows);
        layer->grid =
            std::make_shared<collision::Grid>(sceneWidth, sceneHeight, tileWidth, tileHeight);
    } catch (const rt::TextError& err) {
        throw rt::TextError(bytes.source() + ": layer " + std::to_string(layerID) + ": " +
                            err.text());
    }
    // Each run is four shorts, 8 bytes, after the 8-byte header: a length of 40 holds 4 runs. A
    // remainder under 8 bytes is skipped by the seek.
    int32_t n = (length - 8) / 8;
    int32_t row = 0, col = 0;
    auto data = Data::get();
    for (int32_t i = 0; i < n; ++i) {
        int32_t a = bytes.readShort();
        int32_t tilesetID = bytes.readShort();
        int32_t tileID = bytes.readShort();
        int32_t count = bytes.readShort();
        // Tileset -1 and negative tile ids stand for empty cells; any other id that names no tile
        // empties its cells too, and is reported once per file.
        std::shared_ptr<scene::Tileset> tileset;
        std::string problem;
        if (tilesetID != -1) {
            tileset = data->resourceOfKind<scene::Tileset>(tilesetID, &problem);
            if (!tileset && bytes.firstMention(tilesetID, -1))
                rt::trace("Scene", 0,
                          "Warning: " + bytes.source() + ": layer " + std::to_string(layerID) +
                              ": tileset " + problem + "; its cells stay empty");
        }
        // A negative value becomes -(a + 1): -1 becomes 0 and -3 becomes 2.
        if (a < 0) a = std::abs(a + 1);
        scene::TileRef tile = tileset && tileID >= 0 ? tileset->tile(tileID) : nullptr;
        if (tileset && tileID >= 0 && !tile && bytes.firstMention(tilesetID, tileID))
            rt::trace("Scene", 0,
                      "Warning: " + bytes.source() + ": layer " + std::to_string(layerID) +
                          ": tileset " + tileset->sID + " holds no tile " + std::to_string(tileID) +
                          "; its cells stay empty");
        // Runs fill cells left to right, row by row. With 3 columns, a run of 4 starting at column
        // 2 fills (r, 2), then (r + 1, 0..2). Cells beyond the last row are dropped.
        for (int32_t c = 0; c < count && row < layer->numRows; ++c) {
            // Empty cells are written too, as null tiles.
            layer->setTileAt(row, col, tile, false);
            if (tile) {
                if (row < layer->numRows && col < layer->numCols) layer->autotileData[row][col] = a;
                // Only tiles with a collision id of 0 or more mark the collision grid.
                if (tile->collisionID >= 0) layer->grid->setTile(col, row, true);
                // Tiles with more than one frame duration are listed once each, however many cells
                // use them.
                if (tile->durations.size() > 1 &&
                    std::find(animatedTiles.begin(), animatedTiles.end(), tile) ==
                        animatedTiles.end())
                    animatedTiles.push_back(tile);
            }
            if (++col >= columns) {
                col = 0;
                ++row;
            }
        }
    }
    return layer;
}

}  // namespace com::vennic::models
