// The scripting functions of tiles: reading and changing the tiles of the scene's tile layers while
// keeping the scene's collision in step (terrain bodies with physics, the layer's collision grid
// without), and finding the tile a collision touched.

#include <algorithm>
#include <cmath>

#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/collision/Grid.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "rt/Trace.h"
#include "utils/Utils.h"

namespace com::vennic::behavior {

using models::scene::Layer;
using models::scene::TileRef;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Vec2;

namespace {

// Tiles of a 32-pixel tile are drawn in this many pixels' units; shapes scale from it.
constexpr double kShapeTileUnit = 0.03125;

int32_t tileWidth() {
    return Script::engine && Script::engine->scene ? Script::engine->scene->tileWidth : 0;
}
int32_t tileHeight() {
    return Script::engine && Script::engine->scene ? Script::engine->scene->tileHeight : 0;
}

// The interactive layer the reference names, or null.
std::shared_ptr<Layer> layerAt(int32_t refType, const std::string& ref) {
    if (!Script::engine) return nullptr;
    return std::dynamic_pointer_cast<Layer>(Script::engine->getLayer(refType, ref));
}

// The key of the terrain actor of a tile whose top-left corner is at x, y scene pixels, the
// numbers in the runtime's form ("ID-96-64-2", not "ID-96.000000-…").
std::string dynamicTileKey(double x, double y, int32_t layerID) {
    return "ID-" + rt::toText(rt::Value(x)) + "-" + rt::toText(rt::Value(y)) + "-" +
           std::to_string(layerID);
}

bool hasCollision(const TileRef& tile) {
    return tile && tile->collisionID != -1;
}

// The tile at the place of an interactive layer's tiles, or null.
TileRef tileOn(const Layer& layer, int32_t row, int32_t col) {
    return layer.tiles ? layer.tiles->getTileAt(row, col) : nullptr;
}

// Takes away the collision a tile with a collision shape gave the place: its terrain actor with
// physics, its solid grid cell without.
void dropTileCollision(Layer& layer, int32_t row, int32_t col) {
    Engine& engine = *Script::engine;
    if (!Engine::NO_PHYSICS) {
        std::string key = dynamicTileKey(static_cast<double>(col) * tileWidth(),
                                         static_cast<double>(row) * tileHeight(), layer.ID);
        if (auto actor = engine.dynamicTiles.get(key)) {
            engine.removeActor(actor);
            engine.dynamicTiles.remove(key);
        }
    } else if (layer.tiles && layer.tiles->grid) {
        layer.tiles->grid->setTile(col, row, false);
    }
}

// The first interactive layer's tile with collision at the place, or null.
TileRef collisionTileOnAnyLayer(int32_t row, int32_t col) {
    for (const auto& layer : Script::engine->interactiveLayers) {
        if (!layer) continue;
        TileRef tile = tileOn(*layer, row, col);
        if (hasCollision(tile)) return tile;
    }
    return nullptr;
}

int32_t roundToPixel(double physical) {
    return rt::truncToInt(std::floor(physical * Engine::physicsScale + 0.5));
}

}  // namespace

std::shared_ptr<models::scene::TileLayer> Script::getTileLayerAt(int32_t refType,
                                                                 const std::string& ref) {
    auto layer = layerAt(refType, ref);
    return layer ? layer->tiles : nullptr;
}

int32_t Script::getTilesetIDByName(const std::string& tilesetName) {
    auto tileset = Data::get()->resourceOfKind<models::scene::Tileset>(tilesetName);
    return tileset ? tileset->ID : -1;
}

void Script::setTileAt(double row, double col, int32_t refType, const std::string& ref,
                       int32_t tilesetID, int32_t tileID) {
    const int32_t r = rt::truncToInt(row), c = rt::truncToInt(col);
    auto layer = layerAt(refType, ref);
    if (!layer || !layer->tiles) return;
    // An id that names no tileset places nothing: the place is cleared.
    auto tileset = Data::get()->resourceOfKind<models::scene::Tileset>(tilesetID);
    TileRef tile = tileset ? tileset->tile(tileID) : nullptr;

    // The tile being replaced takes its collision with it, so that no body or solid cell stays
    // behind under a tile without one, and no body is left unreachable under a reused key.
    if (hasCollision(tileOn(*layer, r, c))) dropTileCollision(*layer, r, c);
    layer->tiles->setTileAt(r, c, tile);

    if (tile) {
        if (tile->pixels && tile->durations.size() > 1 &&
            std::find(engine->animatedTiles.begin(), engine->animatedTiles.end(), tile) ==
                engine->animatedTiles.end())
            engine->animatedTiles.push_back(tile);
        if (tile->collisionID != -1) {
            const int32_t tw = tileWidth(), th = tileHeight();
            auto& shapes = models::GameModel::get()->shapes;
            auto found = shapes.find(tile->collisionID);
            if (!Engine::NO_PHYSICS) {
                if (found != shapes.end() && found->second) {
                    std::vector<P2Vec2> vertices(
                        found->second->getVertices().begin(),
                        found->second->getVertices().begin() + found->second->getVertexCount());
                    for (P2Vec2& v : vertices) {
                        v.x *= kShapeTileUnit * tw;
                        v.y *= kShapeTileUnit * th;
                    }
                    auto polygon = std::make_shared<P2PolygonShape>(
                        P2PolygonShape::asArray(vertices, static_cast<int>(vertices.size())));
                    createDynamicTile(polygon, static_cast<double>(c) * tw / Engine::physicsScale,
                                      static_cast<double>(r) * th / Engine::physicsScale, layer->ID,
                                      tw, th);
                } else {
                    rt::trace("Script", __LINE__,
                              "No collision shape " + std::to_string(tile->collisionID) +
                                  " for tile " + std::to_string(tile->tileID));
                }
            } else if (layer->tiles->grid) {
                layer->tiles->grid->setTile(c, r);
            }
        }
    }
    engine->tileUpdated = true;
}

std::shared_ptr<models::scene::Tile> Script::getTileAt(double row, double col, int32_t refType,
                                                       const std::string& ref) {
    auto layer = layerAt(refType, ref);
    return layer ? tileOn(*layer, rt::truncToInt(row), rt::truncToInt(col)) : nullptr;
}

bool Script::tileExistsAt(double row, double col, int32_t refType, const std::string& ref) {
    return getTileAt(row, col, refType, ref) != nullptr;
}

bool Script::tileCollisionAt(double row, double col, int32_t refType, const std::string& ref) {
    if (refType == 0) {
        auto id = rt::parseInt(ref);
        if (id && *id < 0)
            return engine && collisionTileOnAnyLayer(rt::truncToInt(row), rt::truncToInt(col));
    }
    return hasCollision(getTileAt(row, col, refType, ref));
}

int32_t Script::getTilePosition(int32_t axis, double val) {
    const int32_t size = axis == 0 ? tileWidth() : tileHeight();
    if (size == 0) return 0;  // no scene: no tiles
    return rt::truncToInt(std::floor(val / size));
}

int32_t Script::getTileIDAt(double row, double col, int32_t refType, const std::string& ref) {
    auto tile = getTileAt(row, col, refType, ref);
    return tile ? tile->tileID : -1;
}

int32_t Script::getTileColIDAt(double row, double col, int32_t refType, const std::string& ref) {
    auto tile = getTileAt(row, col, refType, ref);
    return tile ? tile->collisionID : -1;
}

std::string Script::getTileDataAt(double row, double col, int32_t refType, const std::string& ref) {
    auto tile = getTileAt(row, col, refType, ref);
    return tile ? tile->metadata : std::string();
}

int32_t Script::getTilesetIDAt(double row, double col, int32_t refType, const std::string& ref) {
    auto tile = getTileAt(row, col, refType, ref);
    return tile && tile->parent ? tile->parent->ID : -1;
}

void Script::removeTileAt(double row, double col, int32_t refType, const std::string& ref) {
    const int32_t r = rt::truncToInt(row), c = rt::truncToInt(col);
    auto layer = layerAt(refType, ref);
    if (!layer || !layer->tiles) return;
    TileRef tile = tileOn(*layer, r, c);
    if (!tile) return;
    if (hasCollision(tile)) dropTileCollision(*layer, r, c);
    layer->tiles->setTileAt(r, c, nullptr);
    engine->tileUpdated = true;
}

std::shared_ptr<models::scene::Tile> Script::getTileForCollision(
    const std::shared_ptr<models::actor::Collision>& event,
    const std::shared_ptr<models::actor::CollisionPoint>& point) {
    if (!engine || !event || !point) return nullptr;
    if (!event->thisCollidedWithTile && !event->otherCollidedWithTile) return nullptr;
    int32_t nx = roundToPixel(point->normalX), ny = roundToPixel(point->normalY);
    int32_t px = roundToPixel(point->x), py = roundToPixel(point->y);
    if (event->thisCollidedWithTile) {
        nx = -nx;
        ny = -ny;
    }
    // A point on a tile edge, pushed against the edge, belongs to the tile behind it.
    const int32_t tw = tileWidth(), th = tileHeight();
    if (nx < 0 && tw != 0 && px % tw == 0) --px;
    if (ny < 0 && th != 0 && py % th == 0) --py;
    return collisionTileOnAnyLayer(getTilePosition(1, py), getTilePosition(0, px));
}

std::string Script::getTileDataForCollision(
    const std::shared_ptr<models::actor::Collision>& event,
    const std::shared_ptr<models::actor::CollisionPoint>& point) {
    auto tile = getTileForCollision(event, point);
    return tile ? tile->metadata : std::string();
}

void Script::createDynamicTile(
    const std::shared_ptr<const physics2d::collision::shapes::P2Shape>& shape, double x, double y,
    int32_t layerID, double width, double height) {
    if (!engine) return;
    // Stationary and solid like the scene's own terrain actors.
    auto actor = std::make_shared<models::Actor>(
        engine, utils::Utils::INTEGER_MAX, models::GameModel::TERRAIN_ID, x, y, layerID, width,
        height, nullptr, nullptr, nullptr, nullptr, false, true, false, false,
        models::ActorShape{shape}, -1);
    actor->name = "Terrain";
    actor->visible = false;
    engine->moveActorToLayer(actor, layerID);
    const std::string key =
        dynamicTileKey(x * Engine::physicsScale, y * Engine::physicsScale, layerID);
    // A terrain actor already under the key would keep its body with nothing left to remove it.
    if (auto old = engine->dynamicTiles.get(key)) engine->removeActor(old);
    engine->dynamicTiles.set(key, actor);
}

void Script::describeTileFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("getTileLayerAt", &Script::getTileLayerAt);
    c.staticMethod("getTilesetIDByName", &Script::getTilesetIDByName);
    c.staticMethod("setTileAt", &Script::setTileAt);
    c.staticMethod("tileExistsAt", &Script::tileExistsAt);
    c.staticMethod("tileCollisionAt", &Script::tileCollisionAt);
    c.staticMethod("getTilePosition", &Script::getTilePosition);
    c.staticMethod("getTileIDAt", &Script::getTileIDAt);
    c.staticMethod("getTileColIDAt", &Script::getTileColIDAt);
    c.staticMethod("getTileDataAt", &Script::getTileDataAt);
    c.staticMethod("getTilesetIDAt", &Script::getTilesetIDAt);
    c.staticMethod("getTileAt", &Script::getTileAt);
    c.staticMethod("removeTileAt", &Script::removeTileAt);
    c.staticMethod("getTileForCollision", &Script::getTileForCollision);
    c.staticMethod("getTileDataForCollision", &Script::getTileDataForCollision);
    // By name the shape comes boxed; the tile takes a copy of its own, so that a script changing
    // or dropping its shape later leaves the terrain as it was made.
    c.staticMethod(
        "createDynamicTile", +[](const P2Shape* shape, double x, double y, int32_t layerID,
                                 double width, double height) {
            std::shared_ptr<const P2Shape> own = shape ? shape->copy() : nullptr;
            if (!own) {
                rt::trace("Script", __LINE__,
                          "createDynamicTile - the shape is not a physics shape");
                return;
            }
            createDynamicTile(own, x, y, layerID, width, height);
        });
}

}  // namespace com::vennic::behavior
