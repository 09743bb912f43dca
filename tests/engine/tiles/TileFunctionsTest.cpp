// The tile functions of scripts on a scene of two tile layers, each case with a physics world and
// without one: reading places, placing and clearing tiles together with their collision (terrain
// bodies with physics, grid cells without), and finding the tile a collision touched.

#include <algorithm>

#include "behavior/Script.h"
#include "engine/actors/CollisionFixture.h"
#include "models/Scene.h"
#include "models/actor/CollisionPoint.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "physics2d/dynamics/P2World.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::behavior::Script;
using com::vennic::models::actor::CollisionPoint;
using com::vennic::models::scene::Layer;
using com::vennic::models::scene::Tile;
using com::vennic::models::scene::TileLayer;
using com::vennic::models::scene::Tileset;
using physics2d::collision::shapes::P2PolygonShape;

namespace {

// The tileset's resource id; the cases below use 4242 for an id that names nothing and 9202 for a
// resource that is no tileset.
constexpr int32_t kTileset = 9201;
// Each id is also the tile's index in bricks->tiles, so bricks->tiles[kWater] is the water tile.
constexpr int32_t kBrick = 0, kGrass = 1, kWater = 2;  // solid, no collision, animated
// Key of the brick's collision shape in GameModel's shapes; getTileColIDAt answers it for a placed
// brick.
constexpr int32_t kBoxShape = 90;

// Parameterized by a bool, instantiated with both values at the end, so every test runs once with
// a physics world and once with grid collision.
class TileFunctions : public BothModes {
protected:
    std::shared_ptr<Tileset> bricks;
    std::shared_ptr<Layer> front, back;  // layer ids 2 and 5

    // True runs with a physics world, where collision shows as terrain bodies in dynamicTiles;
    // false shows it as solid cells of the layers' grids.
    bool physics() const { return GetParam(); }

    // BothModes::SetUp comes first: the engine and its scene must exist before the tile size is
    // set and the layers are added.
    void SetUp() override {
        BothModes::SetUp();
        useTileSize(32, 32);
        // A tileset holding the three tiles below, registered under its id and its name so that
        // setTileAt and getTilesetIDByName can both reach it.
        bricks = std::make_shared<Tileset>(kTileset, -1, "Bricks", 3, 1, 32, 32,
                                           std::vector<com::vennic::models::scene::TileRef>());
        // Only the brick gives a shape id; grass and water pass -1 and so have no collision, and
        // water's two-entry list makes it the one animated tile.
        bricks->tiles = {
            std::make_shared<Tile>(kBrick, kBoxShape, "brick", 0, std::vector<int32_t>{0}, nullptr,
                                   nullptr, bricks.get()),
            std::make_shared<Tile>(kGrass, -1, "grass", 1, std::vector<int32_t>{0}, nullptr,
                                   nullptr, bricks.get()),
            std::make_shared<Tile>(kWater, -1, "water", 2, std::vector<int32_t>{100, 100}, nullptr,
                                   nullptr, bricks.get())};
        // The strip of two frames matches water's two entries.
        bricks->tiles[kWater]->loadAnimationPixels(stripImage(2));
        Data::get()->resources[kTileset] = bricks;
        Data::get()->resourceMap["Bricks"] = bricks;
        // The collision shape of a whole 32-pixel tile, in physics units from its corner.
        GameModel::get()->shapes[kBoxShape] =
            std::make_shared<P2PolygonShape>(P2PolygonShape::asArray(
                {P2Vec2(0, 0), P2Vec2(3.2, 0), P2Vec2(3.2, 3.2), P2Vec2(0, 3.2)}));
        // Scripts name a layer either by its id as text (third argument 0, as in "2") or by its
        // name (third argument 1, as in "Front").
        front = layer(2, "Front", 0);
        back = layer(5, "Back", 1);
        // Cleared once the layers are built, so a test's first check of the flag sees only its own
        // calls.
        engine->tileUpdated = false;
    }

    // Changes only the scene's tile size; the layers keep their 32-pixel grids, so grid checks
    // still go by column and row, whatever the tile size.
    void useTileSize(int32_t w, int32_t h) {
        engine->scene->tileWidth = w;
        engine->scene->tileHeight = h;
    }

    // An interactive layer with 20 x 20 empty tiles; without physics its collision grid is
    // mounted as the scene's tile terrain.
    std::shared_ptr<Layer> layer(int32_t id, const std::string& name, int32_t order) {
        // 20 x 20 tiles, matched by a 640 x 640 grid of 32-pixel cells.
        auto tiles = std::make_shared<TileLayer>(id, 0, engine->scene.get(), 20, 20);
        tiles->grid = std::make_shared<Grid>(640, 640, 32, 32);
        auto l = Layer::create(id, name, order, 1, 1, 1, std::nullopt, tiles);
        engine->layers.set(id, l);
        engine->actorsPerLayer.set(id, l->actorContainer);
        engine->layersByName.set(name, l);
        engine->interactiveLayers.push_back(l);
        // The actors that mountGrid adds to the terrain group, those past its former size, are
        // pushed onto made.
        if (!physics()) {
            auto group = engine->groups.get(GameModel::TERRAIN_ID);
            const int before = group->list->size();
            tiles->mountGrid();
            for (int i = before; i < group->list->size(); ++i)
                made.push_back(group->list->at(i).as<Actor>());
        }
        return l;
    }

    // Counts 0 when there is no world, so the before-and-after comparisons hold in both modes.
    int bodies() const { return engine->world ? engine->world->getBodyCount() : 0; }
    // Reads the layer's grid cell by column and row, not by pixels.
    bool solid(const Layer& l, int col, int row) const { return l.tiles->grid->getTile(col, row); }
};

TEST_P(TileFunctions, AnEmptyPlaceAnswersNothing) {
    EXPECT_EQ(Script::getTileAt(4, 4, 0, "2"), nullptr);
    EXPECT_FALSE(Script::tileExistsAt(4, 4, 0, "2"));
    EXPECT_EQ(Script::getTileIDAt(4, 4, 0, "2"), -1);
    EXPECT_EQ(Script::getTileColIDAt(4, 4, 0, "2"), -1);
    EXPECT_EQ(Script::getTileDataAt(4, 4, 0, "2"), "");
    EXPECT_EQ(Script::getTilesetIDAt(4, 4, 0, "2"), -1);
    // "-1" asks every layer, and none has a tile yet.
    EXPECT_FALSE(Script::tileCollisionAt(4, 4, 0, "-1"));
    // A layer reference that names no layer has no tiles either.
    EXPECT_EQ(Script::getTileLayerAt(0, "77"), nullptr);
    // A lookup by name with flag 1 returns the very TileLayer of the back layer.
    EXPECT_EQ(Script::getTileLayerAt(1, "Back"), back->tiles);
}

// Axis 0 divides by the tile width, any other axis by the tile height, rounding toward minus
// infinity: 63/32 gives 1, -1/32 gives -1, -48/48 is exactly -1, while -49/48 is just below it and
// gives -2.
TEST_P(TileFunctions, TilePositionsRoundDown) {
    struct Case {
        int32_t axis;
        double value;
        int32_t tileW, tileH, expected;
    };
    const Case cases[] = {
        {0, 63, 32, 32, 1},   {1, -1, 32, 32, -1},  {0, 64, 32, 32, 2},
        {1, 31.9, 32, 32, 0}, {2, 100, 32, 48, 2},  // any axis but 0 is a row
        {0, -48, 48, 32, -1}, {0, -49, 48, 32, -2},
    };
    for (const Case& c : cases) {
        // Each case sets its own tile size, since the size stays in the scene after the call.
        useTileSize(c.tileW, c.tileH);
        EXPECT_EQ(Script::getTilePosition(c.axis, c.value), c.expected) << c.axis << " " << c.value;
    }
}

TEST_P(TileFunctions, TilesetsAreFoundByName) {
    EXPECT_EQ(Script::getTilesetIDByName("Bricks"), kTileset);
    EXPECT_EQ(Script::getTilesetIDByName("No Such Tileset"), -1);
    Data::get()->resourceMap["Not A Tileset"] =
        std::make_shared<com::vennic::models::Resource>(9202, "Not A Tileset", -1);
    EXPECT_EQ(Script::getTilesetIDByName("Not A Tileset"), -1);
}

// Placing a solid tile gives the place its collision under the tile's key; taking it away again
// leaves neither a body nor a solid cell.
TEST_P(TileFunctions, ACollisionTileComesAndGoesWithItsCollision) {
    // row and col are in tiles; the key is "ID-" then col × tileW, row × tileH and the layer id,
    // e.g. 3 × 20 = 260 ... no: 13 × 20 = 260 and 7 × 24 = 168 give "ID-260-168-2".
    struct Case {
        int32_t tileW, tileH;
        double row, col;
        std::string key;
        int32_t cellCol, cellRow;
    };
    // 2.9 and 3.7 are cut to row 2 and column 3, so they give the same key and cell as the first
    // case.
    const Case cases[] = {
        {32, 32, 2, 3, "ID-96-64-2", 3, 2},
        {32, 32, 2.9, 3.7, "ID-96-64-2", 3, 2},  // numbers cut toward zero
        {48, 48, 2, 3, "ID-144-96-2", 3, 2},
        {20, 24, 7, 13, "ID-260-168-2", 13, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        useTileSize(c.tileW, c.tileH);
        // Counted per case, as the world may already hold bodies before any tile is placed.
        const int before = bodies();
        engine->tileUpdated = false;
        Script::setTileAt(c.row, c.col, 0, "2", kTileset, kBrick);
        EXPECT_TRUE(engine->tileUpdated);
        EXPECT_EQ(Script::getTileIDAt(c.row, c.col, 0, "2"), kBrick);
        // Flag 1 with the name "Front" reaches the same layer as the id "2".
        EXPECT_EQ(Script::getTileColIDAt(c.row, c.col, 1, "Front"), kBoxShape);
        EXPECT_EQ(Script::getTileDataAt(c.row, c.col, 0, "2"), "brick");
        EXPECT_EQ(Script::getTilesetIDAt(c.row, c.col, 0, "2"), kTileset);
        EXPECT_TRUE(Script::tileCollisionAt(c.row, c.col, 0, "2"));
        if (physics()) {
            // Exactly one terrain actor, for the one brick.
            ASSERT_EQ(engine->dynamicTiles.size(), 1);
            auto terrain = engine->dynamicTiles.get(c.key);
            ASSERT_TRUE(terrain) << "no terrain under the key";
            EXPECT_EQ(terrain->name, "Terrain");
            EXPECT_FALSE(terrain->visible);
            EXPECT_EQ(terrain->groupID, GameModel::TERRAIN_ID);
            EXPECT_EQ(terrain->layerID, 2);
            EXPECT_EQ(bodies(), before + 1);
        } else {
            // The cell is the tile's column and row even when the tile size differs from the
            // grid's 32 pixels.
            EXPECT_TRUE(solid(*front, c.cellCol, c.cellRow));
            EXPECT_TRUE(engine->dynamicTiles.size() == 0);
        }

        engine->tileUpdated = false;
        // Removal must undo both kinds of collision: no dynamic tile, the body count back to
        // before, and the cell clear.
        Script::removeTileAt(c.row, c.col, 0, "2");
        EXPECT_TRUE(engine->tileUpdated);
        EXPECT_FALSE(Script::tileExistsAt(c.row, c.col, 0, "2"));
        EXPECT_EQ(engine->dynamicTiles.size(), 0);
        EXPECT_EQ(bodies(), before);
        EXPECT_FALSE(solid(*front, c.cellCol, c.cellRow));
    }
}

// Whatever takes a solid tile's place, its old body or solid cell goes with it; a body is never
// left unreachable under a reused key.
TEST_P(TileFunctions, ReplacingOrClearingASolidTileDropsItsCollision) {
    struct Case {
        const char* name;
        int32_t tileset, tile;
        bool solidAfter;
    };
    // Only the first case leaves a solid tile; the others replace the brick with grass, with a
    // tile id the tileset lacks, or with an unknown tileset.
    const Case cases[] = {
        {"another solid tile", kTileset, kBrick, true},
        {"a tile without collision", kTileset, kGrass, false},
        {"a tile id outside the tileset", kTileset, 9999, false},
        {"an id that names no tileset", 4242, kBrick, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = bodies();
        // The brick goes down first, then the case's tile takes its place under the same key.
        Script::setTileAt(2, 3, 0, "2", kTileset, kBrick);
        Script::setTileAt(2, 3, 0, "2", c.tileset, c.tile);
        EXPECT_EQ(Script::tileCollisionAt(2, 3, 0, "2"), c.solidAfter);
        if (physics()) {
            EXPECT_EQ(engine->dynamicTiles.size(), c.solidAfter ? 1 : 0);
            // A second brick gives before + 1, not + 2: the first brick's body is gone when its
            // key is reused.
            EXPECT_EQ(bodies(), before + (c.solidAfter ? 1 : 0));
        } else {
            EXPECT_EQ(solid(*front, 3, 2), c.solidAfter);
        }
        // Clearing afterwards must bring every case back to its starting body count and no dynamic
        // tiles.
        Script::removeTileAt(2, 3, 0, "2");
        EXPECT_EQ(bodies(), before);
        EXPECT_EQ(engine->dynamicTiles.size(), 0);
    }
}

TEST_P(TileFunctions, AnEmptyPlaceOrAMissingLayerChangesNothing) {
    // Tile 9999 is not in the tileset, so nothing is placed and no collision appears.
    Script::setTileAt(2, 3, 0, "2", kTileset, 9999);
    EXPECT_FALSE(Script::tileExistsAt(2, 3, 0, "2"));
    EXPECT_EQ(engine->dynamicTiles.size(), 0);
    EXPECT_FALSE(solid(*front, 3, 2));

    // Neither an unknown id ("77"), an unknown name ("Nowhere"), nor clearing an empty place may
    // set tileUpdated.
    engine->tileUpdated = false;
    Script::setTileAt(2, 3, 0, "77", kTileset, kBrick);
    Script::setTileAt(2, 3, 1, "Nowhere", kTileset, kBrick);
    Script::removeTileAt(2, 3, 0, "77");
    Script::removeTileAt(6, 6, 0, "2");  // nothing there
    EXPECT_FALSE(engine->tileUpdated);
    EXPECT_EQ(engine->dynamicTiles.size(), 0);
}

// Water placed on two layers is one shared Tile object, so animatedTiles grows by one; grass is
// not animated and adds nothing.
TEST_P(TileFunctions, AnAnimatedTileIsAdvancedOnce) {
    const size_t before = engine->animatedTiles.size();
    Script::setTileAt(1, 1, 0, "2", kTileset, kWater);
    Script::setTileAt(1, 2, 0, "5", kTileset, kWater);
    Script::setTileAt(1, 3, 0, "2", kTileset, kGrass);
    ASSERT_EQ(engine->animatedTiles.size(), before + 1);
    EXPECT_EQ(engine->animatedTiles.back(), bricks->tiles[kWater]);
}

// The brick is only on layer 5, so "-1" and "Back" find it and layer 2 alone does not; grass at 5,
// 5 is a tile but no collision.
TEST_P(TileFunctions, CollisionAtMinusOneAsksEveryLayer) {
    Script::setTileAt(4, 4, 0, "5", kTileset, kBrick);
    Script::setTileAt(5, 5, 0, "2", kTileset, kGrass);
    EXPECT_TRUE(Script::tileCollisionAt(4, 4, 0, "-1"));
    EXPECT_FALSE(Script::tileCollisionAt(4, 4, 0, "2"));
    EXPECT_TRUE(Script::tileCollisionAt(4, 4, 1, "Back"));
    EXPECT_FALSE(Script::tileCollisionAt(5, 5, 0, "-1"))
        << "a tile without collision does not count";
}

// Collision points are in physics units, a tenth of a pixel (the box shape's 3.2 is 32 pixels): x
// 6.4 is pixel 64, the edge between columns 1 and 2, and y 8.0 is pixel 80, inside row 2 (64 to
// 96).
TEST_P(TileFunctions, TheTileOfACollisionPointIsBehindTheEdgeItIsPushedAgainst) {
    Script::setTileAt(2, 1, 0, "5", kTileset, kBrick);  // column 1: x 32..64
    Script::setTileAt(2, 2, 0, "2", kTileset, kBrick);  // column 2: x 64..96
    // Set after placing; both placed bricks are the same Tile object, so either column answers
    // "brick".
    bricks->tiles[kBrick]->metadata = "brick";
    // One event serves every case; only its two tile flags change.
    auto event = std::make_shared<Collision>();
    struct Case {
        bool thisTile, otherTile;
        double x, y, nx, ny;
        int32_t expectedCol;
    };
    // The normal picks the side of an edge: -1 selects the tile to the left, +1 the one to the
    // right, and when this side collided with the tile the normal is taken reversed.
    const Case cases[] = {
        {false, true, 6.4, 8.0, -1, 0, 1},  // on the left edge of column 2, pointing left: column 1
        {false, true, 6.4, 8.0, 1, 0, 2},   // pointing right: column 2
        {true, false, 6.4, 8.0, 1, 0, 1},   // this side collided with the tile: the normal turns
        {false, true, 7.0, 8.0, -1, 0, 2},  // not on an edge
        {false, true, 6.4, 6.4, 0, -1,
         -1},  // on the top edge of row 2, pointing up: row 1 is empty
        {false, false, 6.4, 8.0, -1, 0, -1},  // no tile in the collision
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " n " << c.nx << "," << c.ny);
        event->thisCollidedWithTile = c.thisTile;
        event->otherCollidedWithTile = c.otherTile;
        auto point = std::make_shared<CollisionPoint>(c.x, c.y, c.nx, c.ny);
        auto tile = Script::getTileForCollision(event, point);
        if (c.expectedCol < 0) {
            EXPECT_EQ(tile, nullptr);
            EXPECT_EQ(Script::getTileDataForCollision(event, point), "");
        } else {
            // Column 1's brick is on layer 5 and column 2's on layer 2, so the lookup picks the
            // layer the expected tile is on.
            EXPECT_EQ(tile, Script::getTileAt(2, c.expectedCol, 0, c.expectedCol == 1 ? "5" : "2"));
            EXPECT_EQ(Script::getTileDataForCollision(event, point), "brick");
        }
    }
}

// An actor resting on a placed tile falls once the tile is taken away.
TEST_P(TileFunctions, AnActorRestingOnATileFallsWhenTheTileIsCleared) {
    // Four bricks on row 10, pixels y 320 to 352 and x 32 to 160.
    for (int col = 1; col <= 4; ++col) Script::setTileAt(10, col, 0, "2", kTileset, kBrick);
    auto a = box(1, 3, 80, 200);  // over columns 2 and 3, clear of their neighbours
    a->groupsToCollideWith = {1};
    // With physics the world's gravity pulls and rotation is turned off so the box stays level;
    // without physics the engine's own gravity moves it.
    if (physics()) {
        engine->world->setGravity(P2Vec2(0, 20));
        a->disableRotation();
    } else {
        engine->gravityY = 200;
    }
    steps(150);
    // 320 is the top edge of row 10 (10 × 32); grid collision must land there exactly, physics
    // within half a pixel.
    ASSERT_NEAR(top(*a) + 32, 320, physics() ? 0.5 : 0) << "rests on the tiles";
    for (int col = 2; col <= 3; ++col) Script::removeTileAt(10, col, 0, "2");
    steps(60);
    // Resting, the top was at 288; past 310 it has dropped through where the two bricks were.
    EXPECT_GT(top(*a), 310) << "falls through the cleared place";
}

// Scripts call Script's functions through reflection by name; setTileAt must take its six
// arguments in this order.
TEST_P(TileFunctions, TheFunctionsAreReachableByName) {
    const rt::ClassInfo* script = rt::resolveClass("com.vennic.behavior.Script");
    ASSERT_TRUE(script);
    const rt::StaticMethodInfo* set = script->findStaticMethod("setTileAt");
    const rt::StaticMethodInfo* id = script->findStaticMethod("getTileIDAt");
    ASSERT_TRUE(set && id);
    EXPECT_EQ(set->arity, 6);
    // Row 2.5 and column 3.9 are cut to 2 and 3, so the read with whole numbers finds the grass
    // placed here.
    std::vector<rt::Value> args{rt::Value(2.5),      rt::Value(3.9),
                                rt::Value(0),        rt::Value(std::string("2")),
                                rt::Value(kTileset), rt::Value(kGrass)};
    set->call(args);
    std::vector<rt::Value> at{rt::Value(2), rt::Value(3), rt::Value(0),
                              rt::Value(std::string("2"))};
    EXPECT_EQ(rt::Conv<int32_t>::from(id->call(at)), kGrass);
}

// A script makes a terrain tile from a shape it built by name.
// Anything but a physics shape is traced and makes nothing.
TEST_P(TileFunctions, ADynamicTileIsMadeByNameFromAShapeMadeByName) {
    // Calls a static function of Script by name with the given arguments, as a script does.
    auto call = [](const char* name, std::vector<rt::Value> args) {
        return rt::callStatic(Script::staticClass(), name, args);
    };
    struct Case {
        const char* shapeClass;
        std::vector<rt::Value> ctorArgs;
    };
    // The polygon starts empty and is given a box by setAsBox below; the circle gets 1.6 through
    // its constructor.
    const Case cases[] = {
        {"physics2d.collision.shapes.P2PolygonShape", {}},
        {"physics2d.collision.shapes.P2CircleShape", {rt::Value(1.6)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shapeClass);
        rt::Ref shape = rt::createInstance(c.shapeClass, c.ctorArgs);
        ASSERT_TRUE(shape);
        // Only shapes that have setAsBox get it, so the circle keeps its constructor's form.
        if (rt::hasMethod(*shape, "setAsBox")) {
            std::vector<rt::Value> half{rt::Value(1.6), rt::Value(1.6)};
            rt::callMethod(*shape, "setAsBox", half);
        }
        const int before = bodies();
        // (10, 5) physics units on layer 2: the place at 100, 50 scene pixels.
        call("createDynamicTile", {rt::Value(shape), rt::Value(10), rt::Value(5), rt::Value(2),
                                   rt::Value(32), rt::Value(32)});
        // The key follows the same pattern as tiles placed by setTileAt: pixel x, pixel y, layer
        // id.
        auto terrain = engine->dynamicTiles.get("ID-100-50-2");
        ASSERT_TRUE(terrain) << "no terrain under the key";
        EXPECT_EQ(terrain->groupID, GameModel::TERRAIN_ID);
        EXPECT_EQ(terrain->layerID, 2);
        EXPECT_FALSE(terrain->visible);
        // Without physics bodies() stays 0, so the count is checked only with a world.
        if (physics()) {
            EXPECT_EQ(bodies(), before + 1);
        }
        // Both the actor and its key are dropped, so the next case starts with no dynamic tiles
        // and the checks below can expect size 0.
        engine->removeActor(terrain);
        engine->dynamicTiles.remove("ID-100-50-2");
    }

    // A string, an empty value and a vector object: none of them is a physics shape.
    const rt::Value notShapes[] = {rt::Value(std::string("box")), rt::Value(),
                                   rt::Value(rt::createInstance("physics2d.common.math.P2Vec2",
                                                                {rt::Value(1), rt::Value(1)}))};
    for (const rt::Value& wrong : notShapes) {
        // Collects what is traced while it lives, so each wrong argument's message is checked on
        // its own.
        rt::TraceCapture trace;
        const int before = bodies();
        call("createDynamicTile",
             {wrong, rt::Value(10), rt::Value(5), rt::Value(2), rt::Value(32), rt::Value(32)});
        EXPECT_TRUE(trace.contains("not a physics shape")) << rt::toText(wrong);
        EXPECT_EQ(engine->dynamicTiles.size(), 0);
        EXPECT_EQ(bodies(), before);
    }
}

// modeName names each instance after its mode.
INSTANTIATE_TEST_SUITE_P(Modes, TileFunctions, ::testing::Bool(), modeName);

}  // namespace
