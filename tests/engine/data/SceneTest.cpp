// Scene descriptions and their tile files.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "behavior/BehaviorInstance.h"
#include "kit/assets/ByteArray.h"
#include "models/Scene.h"
#include "models/background/ColorBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "rt/List.h"
#include "rt/Map.h"
#include "rt/Trace.h"

using namespace com::vennic;
using namespace com::vennic::models;

namespace {
// A scene description with the required lists (left empty unless given) and root attributes.
std::string sceneXML(const std::string& rootAttrs, const std::string& inner) {
    // The fixed root attributes describe a 640 by 480 scene of 32-pixel tiles, so tile layers
    // built from it get 20 columns and 15 rows. rootAttrs is appended after them inside the start
    // tag, so callers add attributes and do not replace these.
    std::string text =
        "<scene depth='0' width='640' height='480' tilew='32' tileh='32' gravx='0' gravy='0' " +
        rootAttrs + ">";
    // Each required list is added as an empty element only when inner does not already hold it,
    // either open or self-closed. So sceneXML("", "") carries all seven empty lists, while an
    // inner "<regions>…</regions>" adds only the other six. The check is a plain substring search,
    // so "<layer " does not count as "<layers>".
    for (const char* list :
         {"actors", "snippets", "joints", "regions", "terrainRegions", "terrain", "layers"}) {
        if (inner.find(std::string("<") + list + ">") == std::string::npos &&
            inner.find(std::string("<") + list + "/>") == std::string::npos)
            text += std::string("<") + list + "/>";
    }
    // The generated empty lists always come before inner, so the caller's elements follow them in
    // the description.
    return text + inner + "</scene>";
}

// Packs each value big-endian in four bytes, the order in which the tile file is read. The value
// goes through uint32_t first so that shifting a negative number is defined: 16 gives 00 00 00 10,
// and -1 gives FF FF FF FF.
std::vector<uint8_t> be32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
    return out;
}
// Same as be32 but two bytes per value: -3 becomes 0xFFFD, written as FF FD.
std::vector<uint8_t> be16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> out;
    for (int16_t v : values) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}
// Runs `body`, which must raise an rt::TextError whose text starts with `prefix`.
template <class Body>
void expectErrorStartingWith(const std::string& prefix, Body&& body) {
    // Only rt::TextError is caught; any other exception leaves the helper and fails the test by
    // itself.
    try {
        body();
        ADD_FAILURE() << "no exception for " << prefix;
    } catch (const rt::TextError& e) {
        // rfind(prefix, 0) only matches at position 0, so this is a starts-with check; the prefix
        // appearing later in the text still fails.
        EXPECT_EQ(e.text().rfind(prefix, 0), 0u) << e.text();
    }
}
// Joins the byte pieces in the given order, which is how the tests lay out length fields followed
// by records.
std::vector<uint8_t> cat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
}  // namespace

TEST(Scene, FixtureSceneLoads) {
    fixture::loadFixture();
    auto model = GameModel::get();
    // loadScenes fills model->scenes, and load reads the first scene's description and tile file;
    // every expected value below comes from the fixture data.
    model->loadScenes();
    auto scene = model->scenes.at(0);
    scene->load();
    EXPECT_EQ(scene->sceneWidth, 640);
    EXPECT_DOUBLE_EQ(scene->gravityY, 9.8);

    // Placed actors: the unknown type is left out; groups come from the type; scale rules.
    ASSERT_EQ(scene->actors.size(), 2u);
    auto a0 = scene->actors.at(0);
    EXPECT_EQ(a0->groupID, 4);
    EXPECT_EQ(a0->scaleX, 2);
    EXPECT_EQ(a0->scaleY, 1);
    EXPECT_EQ(a0->actorType->name, "Drummer");
    // The first actor has no behaviour values at all, so the pointer is empty, not an empty map.
    EXPECT_FALSE(a0->behaviorValues);
    auto a1 = scene->actors.at(1);
    EXPECT_EQ(a1->groupID, 1);
    EXPECT_EQ(a1->scaleY, 3);
    EXPECT_EQ(a1->angle, 90);
    ASSERT_TRUE(a1->behaviorValues);
    EXPECT_EQ(
        a1->behaviorValues->get("1").as<behavior::BehaviorInstance>()->values->get("0").asText(),
        "9");

    // Behaviours: the event behaviour joins the scene's own.
    EXPECT_EQ(scene->eventID, 2);
    // The scene keeps its own behaviour "1", and the event behaviour is added under key "2".
    EXPECT_TRUE(scene->behaviorValues->has("1"));
    EXPECT_EQ(scene->behaviorValues->get("2").as<behavior::BehaviorInstance>()->behaviorID, 2);

    // Joints, of which the unknown kind is left out.
    using namespace physics2d::dynamics::joints;
    // The joints keep their order, and each dynamic_pointer_cast checks both the kind and its
    // position.
    ASSERT_EQ(scene->joints.size(), 3u);
    auto stick = std::dynamic_pointer_cast<P2DistanceJointDef>(scene->joints.at(0));
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->frequencyHz, 2);
    EXPECT_EQ(stick->actor2, 1);
    auto hinge = std::dynamic_pointer_cast<P2RevoluteJointDef>(scene->joints.at(1));
    ASSERT_TRUE(hinge);
    EXPECT_TRUE(hinge->collideConnected);
    EXPECT_TRUE(hinge->enableLimit);
    EXPECT_EQ(hinge->lowerAngle, -1);
    auto slide = std::dynamic_pointer_cast<P2LineJointDef>(scene->joints.at(2));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->localAxisA.y, 1);
    EXPECT_EQ(slide->maxMotorForce, 10);

    // Regions in physics units; the L-shaped outline becomes two convex pieces.
    EXPECT_DOUBLE_EQ(scene->regions.at(0)->x, 1.0);
    EXPECT_EQ(scene->regions.at(0)->shapes.size(), 1u);
    // Region 1's L-shaped outline is split into two shapes, while the simple region 0 has one.
    EXPECT_EQ(scene->regions.at(1)->shapes.size(), 2u);
    auto spot = std::dynamic_pointer_cast<physics2d::collision::shapes::P2CircleShape>(
        scene->regions.at(2)->shape);
    ASSERT_TRUE(spot);
    EXPECT_DOUBLE_EQ(spot->getRadius(), 1.0);
    EXPECT_FALSE(scene->regions.at(2)->simpleBounds);
    EXPECT_EQ(scene->terrainRegions.at(0)->fillColor, 0xFF8000);
    EXPECT_EQ(scene->terrainRegions.at(0)->groupID, 1);
    ASSERT_EQ(scene->wireframes.size(), 1u);
    EXPECT_EQ(scene->wireframes[0]->shape.size(), 3u);

    // Layers, the colour background and atlases.
    auto bg = std::dynamic_pointer_cast<background::ColorBackground>(scene->colorBackground);
    ASSERT_TRUE(bg);
    EXPECT_EQ(static_cast<uint32_t>(bg->bgColor), 0xFF000040u);
    // Layers stay in description order: a background layer at index 1 sits between the two tile
    // layers.
    ASSERT_EQ(scene->layers.size(), 3u);
    auto main = std::dynamic_pointer_cast<scene::Layer>(scene->layers.at(0));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->tiles->name, "Main");
    EXPECT_EQ(main->tiles->blendName, "NORMAL");
    auto front = std::dynamic_pointer_cast<scene::Layer>(scene->layers.at(2));
    ASSERT_TRUE(front);
    EXPECT_DOUBLE_EQ(front->alpha, 0.5);
    EXPECT_EQ(front->tiles->blendName, "ADD");
    auto sky = std::dynamic_pointer_cast<scene::layers::BackgroundLayer>(scene->layers.at(1));
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->resourceID, 4);
    // The background layer's model is compared by pointer with the object that Data holds for
    // resource 4.
    EXPECT_EQ(sky->model, Data::get()->resource(4));
    EXPECT_FALSE(scene->retainsAtlases);
    EXPECT_EQ(scene->atlases, (std::vector<int32_t>{1}));
}

TEST(Scene, FixtureTileFile) {
    auto data = fixture::loadFixture();
    // Scene 0 is built directly rather than through GameModel; load reads its tile file as well.
    auto scene = std::make_shared<Scene>(0, "Stage");
    scene->load();
    auto tiles = std::dynamic_pointer_cast<scene::Layer>(scene->layers.at(0))->tiles;
    auto tileset = std::static_pointer_cast<scene::Tileset>(data->resource(3));
    ASSERT_EQ(tiles->numCols, 20);
    ASSERT_EQ(tiles->numRows, 15);
    // 25 floor tiles fill row 0 and columns 0 to 4 of row 1, with piece 2 (stored as -3).
    EXPECT_EQ(tiles->getTileAt(0, 19), tileset->tiles[0]);
    EXPECT_EQ(tiles->getTileAt(1, 4), tileset->tiles[0]);
    EXPECT_EQ(tiles->autotileData[1][4], 2);
    // grid->getTile takes the column first, the reverse of getTileAt.
    EXPECT_TRUE(tiles->grid->getTile(4, 1));
    // Then 10 empty cells, then three cells of the animated tile, listed once.
    EXPECT_EQ(tiles->getTileAt(1, 5), nullptr);
    // The 10 empty cells cover columns 5 to 14, so the animated tile occupies columns 15 to 17 and
    // column 18 is empty again.
    EXPECT_EQ(tiles->getTileAt(1, 15), tileset->tiles[1]);
    EXPECT_EQ(tiles->getTileAt(1, 17), tileset->tiles[1]);
    EXPECT_EQ(tiles->getTileAt(1, 18), nullptr);
    // Unlike the floor cell at (4, 1), the animated tile's cell leaves the grid empty.
    EXPECT_FALSE(tiles->grid->getTile(15, 1));
    ASSERT_EQ(scene->animatedTiles.size(), 1u);
    EXPECT_EQ(scene->animatedTiles[0], tileset->tiles[1]);
    EXPECT_EQ(scene->animatedTiles[0]->durations, (std::vector<int32_t>{100, 250}));
    auto front = std::dynamic_pointer_cast<scene::Layer>(scene->layers.at(2))->tiles;
    EXPECT_EQ(front->autotileData[0][0], 1);
    EXPECT_EQ(front->getTileAt(0, 0)->autotiles.size(), 2u);

    // unload drops layers, actors and behaviour values but keeps eventID. A later load rebuilds
    // all three layers, so a scene can be loaded again after unloading.
    scene->unload();
    EXPECT_TRUE(scene->layers.empty());
    EXPECT_TRUE(scene->actors.empty());
    EXPECT_FALSE(scene->behaviorValues);
    EXPECT_EQ(scene->eventID, 2);
    scene->load();
    EXPECT_EQ(scene->layers.size(), 3u);
}

TEST(Scene, LayerWithoutTileRecordGetsAnEmptyCeiledGrid) {
    fixture::loadFixture();
    Scene scene(1, "Title");
    scene.load();  // scene-1 has no tile file in the catalogue
    auto tiles = std::dynamic_pointer_cast<scene::Layer>(scene.layers.at(0))->tiles;
    // The column count is rounded up, so a partial last column still gets a cell.
    EXPECT_EQ(tiles->numCols, 21);
    EXPECT_EQ(tiles->numRows, 15);
    // A layer with no tile record is flagged noTiles. The scene then keeps retainsAtlases set and
    // lists no atlases.
    EXPECT_TRUE(tiles->noTiles);
    EXPECT_TRUE(scene.retainsAtlases);
    EXPECT_TRUE(scene.atlases.empty());
}

TEST(Scene, PlacementScaleAndEvents) {
    fixture::loadFixture();
    struct Case {
        std::string attrs;
        double sx, sy;
    };
    // In these cases, a zero on either side resets both scales to 1. sx alone is kept, while sy
    // alone is ignored. Two nonzero values are taken as given, fractions included.
    for (const Case& c : {Case{"sx='0' sy='3'", 1, 1}, Case{"sx='2'", 2, 1}, Case{"sy='2'", 1, 1},
                          Case{"sx='2' sy='0'", 1, 1}, Case{"sx='1.5' sy='2'", 1.5, 2}}) {
        Scene s(5, "S");
        s.loadFrom(sceneXML("", "<actors><a aid='3' x='1' y='2' " + c.attrs +
                                    " z='0' a='0' group='7' id='2' c='false'/></actors>"),
                   nullptr, "scene-5.xml");
        ASSERT_EQ(s.actors.size(), 1u) << c.attrs;
        // Actors are keyed by aid, so the single actor is found at 3, not at 0.
        EXPECT_EQ(s.actors.at(3)->scaleX, c.sx) << c.attrs;
        EXPECT_EQ(s.actors.at(3)->scaleY, c.sy) << c.attrs;
    }
    Scene s(5, "S");
    s.loadFrom(sceneXML("eventsnippetid='12'", ""), nullptr, "scene-5.xml");
    EXPECT_EQ(s.eventID, 12);
    // A numeric eventsnippetid sets eventID and also adds a behaviour instance with that ID to the
    // scene's behaviour values.
    EXPECT_EQ(s.behaviorValues->get("12").as<behavior::BehaviorInstance>()->behaviorID, 12);
    // An empty ID leaves eventID at 12 from the previous load, but the behaviour values are
    // rebuilt empty. Reusing a Scene therefore keeps no behaviours from the previous description.
    s.loadFrom(sceneXML("eventsnippetid=''", ""), nullptr, "scene-5.xml");
    EXPECT_EQ(s.eventID, 12);
    EXPECT_EQ(s.behaviorValues->size(), 0);
    // -1 is stored as the event ID but adds no behaviour.
    s.loadFrom(sceneXML("eventsnippetid='-1'", ""), nullptr, "scene-5.xml");
    EXPECT_EQ(s.eventID, -1);
    EXPECT_EQ(s.behaviorValues->size(), 0);
}

TEST(Scene, BadDescriptionsRaiseNamingTheElement) {
    fixture::loadFixture();
    struct Case {
        std::string xml, message;
    };
    // Each message is checked as a substring: it names the element and the offending attribute or
    // value, and the quoted ranges are exactly what the reader reports. The "pts" case shows that
    // the first number is a point count: 9 is claimed while one pair follows.
    const Case cases[] = {
        {sceneXML(
             "",
             "<actors><a aid='0' x='0' y='0' z='0' a='0' group='0' id='3' c='false'/></actors>"),
         "element <a> (line 1): actor 0: id 3 names the Tileset 3,Floor, not an ActorType"},
        {"<scene depth='0' width='1' height='1' tilew='1' tileh='1' gravx='0'/>",
         "is missing attribute \"gravy\""},
        {sceneXML("",
                  "<regions><r type='poly' id='0' name='P' x='0' y='0' w='1' h='1' "
                  "pts='9,0,0'/></regions>"),
         "\"pts\" lists 9 points but holds 1"},
        {sceneXML("",
                  "<terrainRegions><t type='poly' id='0' name='T' group='1' x='0' y='0' r='0' "
                  "g='0' b='0' w='1' "
                  "h='1'/></terrainRegions>"),
         "is missing attribute \"pts\""},
        {sceneXML("",
                  "<layers><layer id='0' order='0' name='L' scrollFactorX='1' scrollFactorY='1' "
                  "opacity='1'/></layers>"),
         "is missing attribute \"blendMode\""},
        {sceneXML("", "<atlases members='1,'/>"), "is missing attribute \"retainAtlases\""},
        {"<scene depth='0' width='5000000' height='5000000' tilew='1' tileh='1' gravx='0' "
         "gravy='0'><actors/><snippets/>"
         "<joints/><regions/><terrainRegions/><terrain/><layers><layer id='0' order='0' name='L' "
         "scrollFactorX='1' "
         "scrollFactorY='1' opacity='1' blendMode='normal'/></layers></scene>",
         "is too large"},
        // A huge width beside a height that reads as 0: no cells at all, yet one side far out of
        // bounds.
        {"<scene depth='0' width='2000000000' height='x' tilew='02' tileh='32' gravx='0' "
         "gravy='0'><actors/><snippets/>"
         "<joints/><regions/><terrainRegions/><terrain/><layers><layer id='0' order='0' name='L' "
         "scrollFactorX='1' "
         "scrollFactorY='1' opacity='1' blendMode='normal'/></layers></scene>",
         "element <scene> (line 1): attribute \"width\" is 2000000000, out of range 0 to "
         "67108864"},
        // 2147483648 would read as -2147483648: a number beyond 32 bits is refused as written.
        {"<scene depth='0' width='2147483648' height='480' tilew='1' tileh='32' gravx='0' "
         "gravy='0'><actors/>"
         "<snippets/><joints/><regions/><terrainRegions/><terrain/><layers><layer id='0' order='0' "
         "name='L' "
         "scrollFactorX='1' scrollFactorY='1' opacity='1' blendMode='normal'/></layers></scene>",
         "attribute \"width\" is 2147483648, out of range"},
        {"<scene depth='0' width='480' height='480' tilew='-1' tileh='32' gravx='0' gravy='0'/>",
         "attribute \"tilew\" is -1, out of range 0 to 16384"},
        {"<scene depth='99999999999' width='480' height='480' tilew='32' tileh='32' gravx='0' "
         "gravy='0'/>",
         "attribute \"depth\" is 99999999999, out of range 0 to 1024"},
    };
    // Every case uses a fresh Scene, so no state from a failed load carries over.
    for (const Case& c : cases) {
        Scene s(5, "S");
        try {
            s.loadFrom(c.xml, nullptr, "assets/data/scene-5.xml");
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const rt::TextError& e) {
            EXPECT_NE(e.text().find(c.message), std::string::npos) << e.text();
            // Whatever the fault, the error text begins with the description path passed to
            // loadFrom.
            EXPECT_EQ(e.text().rfind("assets/data/scene-5.xml", 0), 0u) << e.text();
        }
    }
}

// The tile file's layers take their grid from the description's sizes: a bad size is reported
// against the description, where the value was written, and not against the tile file.
TEST(Scene, SizesOfTheTileFileGridNameTheDescription) {
    fixture::loadFixture();
    // The tile file holds one record length, 16, then a 16-byte record: 8 header bytes (layer 1, z
    // 0) plus one 8-byte run covering a single cell.
    const auto tileFile = cat({be32({16, 1, 0}), be16({0, 3, 0, 1})});
    struct Case {
        std::string sizes, message;
    };
    const Case cases[] = {
        {"width='640' height='480' tilew='0' tileh='32'", "Illegal Grid, sizes cannot be 0."},
        {"width='640' height='480' tilew='32' tileh='0'", "Illegal Grid, sizes cannot be 0."},
        {"width='5000000' height='5000000' tilew='1' tileh='1'",
         "width 5000000, height 5000000, tilew 1, tileh 1: a tile layer of 5000000 x 5000000 "
         "cells is too large"},
        {"width='99999999999' height='480' tilew='32' tileh='32'",
         "attribute \"width\" is 99999999999, out of range"},
    };
    for (const Case& c : cases) {
        Scene s(4, "S");
        // The required prefix names the description path and its <scene> element, never the tile
        // file, even though the grid is built while the tile file is read.
        expectErrorStartingWith("assets/data/scene-4.xml: element <scene> (line 1): ", [&] {
            try {
                s.loadFrom("<scene depth='1' " + c.sizes + " gravx='0' gravy='0'/>", &tileFile,
                           "assets/data/scene-4.xml");
            } catch (const rt::TextError& e) {
                EXPECT_NE(e.text().find(c.message), std::string::npos) << e.text();
                throw;
            }
        });
    }
}

TEST(TileLayer, EachSideIsBoundedOnItsOwn) {
    using scene::TileLayer;
    struct Case {
        int32_t cols, rows;
        bool fits;
    };
    const Case cases[] = {
        {TileLayer::MAX_COLUMNS, TileLayer::MAX_CELLS / TileLayer::MAX_COLUMNS, true},
        {TileLayer::MAX_CELLS / TileLayer::MAX_ROWS, TileLayer::MAX_ROWS, true},
        {TileLayer::MAX_COLUMNS + 1, 0, false},
        {0, TileLayer::MAX_ROWS + 1, false},
        {TileLayer::MAX_COLUMNS, TileLayer::MAX_ROWS, false},
        {1000000000, 0, false},
        {-1000000000, 3, true},
    };
    for (const Case& c : cases) {
        std::string label = std::to_string(c.cols) + " x " + std::to_string(c.rows);
        if (c.fits) {
            TileLayer layer(0, 0, nullptr, c.cols, c.rows);
            EXPECT_EQ(layer.numCols, std::max(0, c.cols)) << label;
            ASSERT_EQ(layer.rows.size(), static_cast<size_t>(c.rows)) << label;
            // Every row, including the last, has an autotileData entry the width of numCols.
            EXPECT_EQ(layer.autotileData.back().size(), static_cast<size_t>(layer.numCols))
                << label;
        } else {
            EXPECT_THROW(TileLayer(0, 0, nullptr, c.cols, c.rows), rt::TextError) << label;
        }
    }
}

TEST(Scene, UnknownJointKindIsTracedAndSkipped) {
    fixture::loadFixture();
    // The capture collects trace lines only while it exists, so only this load's trace is seen.
    rt::TraceCapture trace;
    Scene s(5, "S");
    s.loadFrom(sceneXML("", "<joints><ROPE_JOINT id='1' a1='0' a2='0' collide='false'/></joints>"),
               nullptr, "s.xml");
    // The unknown joint is skipped without an exception, and exactly one trace line reports it.
    EXPECT_TRUE(s.joints.empty());
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "Scene");
    EXPECT_EQ(trace.lines()[0].line, 558);
    EXPECT_EQ(trace.lines()[0].message, "Error: unsuppported joint type: ROPE_JOINT");
}

TEST(Scene, PolygonRegionWithoutPointsIsABoxInPhysicsUnits) {
    fixture::loadFixture();
    Scene s(5, "S");
    s.loadFrom(sceneXML("",
                        "<regions><r type='poly' id='0' name='P' x='0' y='0' w='100' h='40'/>"
                        "<r type='box' id='1' name='B' x='0' y='0' w='100' h='40'/></regions>"),
               nullptr, "s.xml");
    // A polygon region without pts and a box region of the same size must give the same box.
    for (int id : {0, 1}) {
        auto box = std::dynamic_pointer_cast<physics2d::collision::shapes::P2PolygonShape>(
            s.regions.at(id)->shape);
        ASSERT_TRUE(box);
        double maxX = 0, maxY = 0;
        for (int i = 0; i < box->getVertexCount(); ++i) {
            maxX = std::max(maxX, box->getVertices()[i].x);
            maxY = std::max(maxY, box->getVertices()[i].y);
        }
        // A region 100 wide and 40 high reaches x 5 and y 2 at its largest vertex, so shapes are
        // in physics units, not pixels.
        EXPECT_DOUBLE_EQ(maxX, 5) << id;
        EXPECT_DOUBLE_EQ(maxY, 2) << id;
    }
}

TEST(Scene, TileFileRecords) {
    fixture::loadFixture();
    Scene s(5, "S");
    // readTileFile sizes its layers from these fields: 640/32 = 20 columns and 480/32 = 15 rows.
    s.sceneWidth = 640;
    s.sceneHeight = 480;
    s.tileWidth = 32;
    s.tileHeight = 32;
    // Layer 5, z 2: 25 cells of tile 0 with piece -3 (2), then 10 cells of tileset -1.
    auto record =
        cat({be32({5, 2}), be16({-3, 3, 0, 25}), be16({0, -1, 5, 10}), be16({0, 3, 0, 1})});
    // The file starts with one byte length per record, here 32 (8 header bytes plus three 8-byte
    // runs), followed by the records.
    auto file = cat({be32({static_cast<int32_t>(record.size())}), record});
    // The count argument is the number of records, and the result is keyed by layer ID.
    auto layers = s.readTileFile(file, 1, "t.scn");
    ASSERT_EQ(layers.count(5), 1u);
    auto layer = layers.at(5);
    EXPECT_EQ(layer->zOrder, 2);
    // The 25-cell run ends at row 1, column 4, and the 10-cell empty run then covers columns 5 to
    // 14.
    EXPECT_TRUE(layer->getTileAt(1, 4));
    EXPECT_EQ(layer->autotileData[1][4], 2);
    EXPECT_FALSE(layer->getTileAt(1, 5));
    EXPECT_FALSE(layer->getTileAt(1, 14));
    EXPECT_TRUE(layer->getTileAt(1, 15));  // the position advanced by the 10 empty cells
    // No bytes with a count of 0 read nothing and give an empty map.
    EXPECT_TRUE(s.readTileFile({}, 0, "t.scn").empty());
}

TEST(Scene, TileFileRecordLengthIsHonoured) {
    fixture::loadFixture();
    Scene s(5, "S");
    // 64/32 gives a 2 by 2 grid for each layer.
    s.sceneWidth = 64;
    s.sceneHeight = 64;
    s.tileWidth = 32;
    s.tileHeight = 32;
    // The first record says 19 bytes: 8 + one run + 3 stray bytes; the second record follows them.
    auto first = cat({be32({1, 0}), be16({0, 3, 0, 1}), {0xAA, 0xBB, 0xCC}});
    auto second = cat({be32({2, 1}), be16({0, 3, 0, 4})});
    // Both lengths come first: with a count of 2 the reader takes the lengths 19 and 16, then the
    // two records in turn.
    auto file = cat({be32({19, 16}), first, second});
    // The first record's three stray bytes lie inside its length and are skipped, so the second
    // record starts where it should.
    auto layers = s.readTileFile(file, 2, "t.scn");
    ASSERT_EQ(layers.size(), 2u);
    // Layer 2's four cells fill the 2 by 2 grid, so (1, 1) has a tile.
    EXPECT_TRUE(layers.at(2)->getTileAt(1, 1));

    struct Bad {
        std::vector<uint8_t> bytes;
        int32_t count;
        std::string message;
    };
    const Bad bad[] = {
        {be32({16}), 1, "t.scn: unexpected end of file"},
        {cat({be32({24}), be32({1, 0}), be16({0, 3, 0, 1})}), 1, "t.scn: unexpected end of file"},
        {cat({be32({4}), be32({1})}), 1, "t.scn: layer record 0 has length 4"},
        {be32({8}), 1000000000, "t.scn: unexpected end of file"},
    };
    for (const Bad& b : bad)
        expectErrorStartingWith(b.message, [&] { s.readTileFile(b.bytes, b.count, "t.scn"); });
    struct Size {
        int32_t width, height, tileWidth;
        std::string message;
    };
    // The tile file sizes its layers by the scene, with the same bounds on each side.
    const Size sizes[] = {
        {2000000000, 0, 2,
         "t.scn: layer 1: width 2000000000, height 0, tilew 2, tileh 32: a tile layer of "
         "1000000000 x 0"},
        {INT32_MIN, 64, -1,
         "t.scn: layer 1: width -2147483648, height 64, tilew -1, tileh 32: a tile layer of "
         "2147483648 x 2"},
    };
    for (const Size& z : sizes) {
        Scene big(5, "S");
        big.sceneWidth = z.width;
        big.sceneHeight = z.height;
        big.tileWidth = z.tileWidth;
        big.tileHeight = 32;
        expectErrorStartingWith(z.message, [&] {
            big.readTileFile(cat({be32({16, 1, 0}), be16({0, 3, 0, 1})}), 1, "t.scn");
        });
    }
}

// By name the readers take each element as its XML text and a list of elements as a list of such
// texts, and the tile file as bytes; what they give is what the typed readers give.
TEST(Scene, ReadersByNameTakeXmlTextAndTheTileFileAsBytes) {
    fixture::loadFixture();
    Scene s(5, "S");
    // By name, readRegions takes a List of XML texts, one element per entry.
    auto texts = rt::List::make();
    texts->push(rt::Value("<r type='box' id='3' name='B' x='0' y='0' w='100' h='40'/>"));
    texts->push(rt::Value("<r type='circle' id='7' name='C' x='0' y='0' rad='10'/>"));
    rt::Value args[] = {rt::Value(texts)};
    // rt::callMethod dispatches on the method name. The result is an IntMap keyed by region ID, so
    // the circle is found at 7.
    auto regions = rt::callMethod(s, "readRegions", args).as<rt::IntMap>();
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 2u);
    auto circle = regions->get(7).as<scene::RegionDef>();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->name, "C");
    EXPECT_TRUE(
        std::dynamic_pointer_cast<physics2d::collision::shapes::P2CircleShape>(circle->shape));

    rt::TraceCapture trace;
    rt::Value joint[] = {rt::Value("<ROPE_JOINT id='1' a1='0' a2='0' collide='false'/>")};
    // An unknown joint read by name returns a null Value and is traced, as in the typed reader.
    EXPECT_TRUE(rt::callMethod(s, "readJoint", joint).isNull());
    EXPECT_TRUE(trace.contains("unsuppported joint type: ROPE_JOINT"));
    rt::Value broken[] = {rt::Value("<r type='box'")};
    trace.clear();
    // Text that does not parse yields a null Value instead of an exception.
    EXPECT_TRUE(rt::callMethod(s, "readRegion", broken).isNull()) << "malformed text reads nothing";
    EXPECT_TRUE(trace.contains("Scene")) << "and is traced";

    // With 64 by 64 pixels and 32-pixel tiles, the layer read below is 2 by 2.
    s.sceneWidth = s.sceneHeight = 64;
    s.tileWidth = s.tileHeight = 32;
    // One record: layer 5, z 2, one cell of tile 3 of tileset 0.
    auto record = cat({be32({5, 2}), be16({0, 3, 0, 1})});
    auto bytes = std::make_shared<kit::ByteArray>(
        cat({be32({static_cast<int32_t>(record.size())}), record}));
    // readRawLayers takes the bytes as a ByteArray plus the record count.
    rt::Value file[] = {rt::Value(bytes), rt::Value(1)};
    auto layers = rt::callMethod(s, "readRawLayers", file).as<rt::IntMap>();
    ASSERT_TRUE(layers);
    auto layer = layers->get(5).as<scene::TileLayer>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->zOrder, 2);
    // A null Value in place of the bytes gives an empty map.
    rt::Value none[] = {rt::Value(), rt::Value(1)};
    EXPECT_TRUE(rt::callMethod(s, "readRawLayers", none).as<rt::IntMap>()->empty())
        << "no bytes, no tile layers";
}
