// Regions and terrain regions: loading the scene's, and making, adding, removing and finding them.

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"

namespace com::vennic {

using enginedetail::nextIdOf;
using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;

// ---- region and terrain-region registry ---------------------------------------------------------

Engine::RegionRef Engine::createRegion(double x, double y, const ShapeRef& shape, bool offset) {
    // This is the physics form: one shape and no simple bounds, the reverse of the NO_PHYSICS
    // branches below.
    auto region =
        std::make_shared<models::Region>(this, x, y, models::Region::ShapeList{shape}, nullptr);
    // With offset, (x, y) is the top-left corner: the model places its centre from it.
    if (offset) region->setLocation(x * physicsScale, y * physicsScale);
    // The region is registered before it is returned, so the caller gets it with an ID and
    // getRegion already finds it.
    addRegion(region);
    return region;
}

Engine::RegionRef Engine::createBoxRegion(double x, double y, double w, double h) {
    // Without physics a region is a plain rectangle of w by h at the converted position, with no
    // shapes. createRegion and its offset step are not used.
    if (NO_PHYSICS) {
        auto region = std::make_shared<models::Region>(
            this, toPhysicalUnits(x), toPhysicalUnits(y), models::Region::ShapeList{},
            std::make_shared<kit::Rectangle>(0, 0, w, h));
        addRegion(region);
        return region;
    }
    auto box = std::make_shared<P2PolygonShape>();
    // setAsBox takes half extents. A 64 by 32 box is therefore given half widths of
    // toPhysicalUnits(64)*0.5 and toPhysicalUnits(32)*0.5.
    box->setAsBox(toPhysicalUnits(w) * 0.5, toPhysicalUnits(h) * 0.5);
    return createRegion(toPhysicalUnits(x), toPhysicalUnits(y), box, true);
}

Engine::RegionRef Engine::createCircularRegion(double x, double y, double r) {
    if (NO_PHYSICS) {
        auto region = std::make_shared<models::Region>(
            this, toPhysicalUnits(x), toPhysicalUnits(y), models::Region::ShapeList{},
            std::make_shared<kit::Rectangle>(0, 0, 2 * r, 2 * r));
        addRegion(region);
        return region;
    }
    auto circle = std::make_shared<P2CircleShape>(toPhysicalUnits(r));
    return createRegion(toPhysicalUnits(x), toPhysicalUnits(y), circle, true);
}

void Engine::addRegion(const RegionRef& region) {
    if (!region) return;
    // An ID already set, as loadRegions copies from the scene definition, is kept. Only UNSET_ID
    // draws a fresh one.
    if (region->ID == models::Region::UNSET_ID) region->ID = nextRegionID();
    regions.set(region->ID, region);
    // Without physics a region is also a child of the Regions group that loadScene creates under
    // REGION_ID. If that group is absent, the region is only in the table.
    if (NO_PHYSICS)
        if (auto group = groups.get(models::GameModel::REGION_ID))
            group->addChild(rt::Value(region));
}

void Engine::removeRegion(int32_t ID) {
    RegionRef region = regions.get(ID);
    // An unknown ID does nothing. Otherwise the entry leaves the table before the region is
    // destroyed.
    if (!region) return;
    regions.remove(ID);
    region->destroy();
    if (NO_PHYSICS)
        if (auto group = groups.get(models::GameModel::REGION_ID))
            group->removeChild(rt::Value(region));
}

Engine::RegionRef Engine::getRegion(int32_t ID) const {
    return regions.get(ID);
}

int32_t Engine::nextRegionID() const {
    return nextIdOf(regions);
}

bool Engine::isInRegion(const ActorRef& a, const RegionRef& region) const {
    // The region must be the very object registered under its ID. A null region, an unregistered
    // one, or one since replaced under the same ID is traced and answers false.
    if (region && regions.get(region->ID) == region) return region->containsActor(a);
    rt::trace("Engine", __LINE__, "Region does not exist.");
    return false;
}

Engine::TerrainRef Engine::createTerrainRegion(double x, double y, const ShapeRef& shape,
                                               bool offset, int32_t groupID) {
    // This mirrors createRegion with a terrain group ID. There is no NO_PHYSICS branch, so a
    // physics shape is always used.
    auto terrain =
        std::make_shared<models::Terrain>(this, x, y, models::Terrain::ShapeList{shape}, groupID);
    // With offset, (x, y) is the top-left corner: the model places its centre from it.
    if (offset) terrain->setLocation(x * physicsScale, y * physicsScale);
    addTerrainRegion(terrain);
    return terrain;
}

Engine::TerrainRef Engine::createBoxTerrainRegion(double x, double y, double w, double h,
                                                  int32_t groupID) {
    auto box = std::make_shared<P2PolygonShape>();
    box->setAsBox(toPhysicalUnits(w) * 0.5, toPhysicalUnits(h) * 0.5);
    return createTerrainRegion(toPhysicalUnits(x), toPhysicalUnits(y), box, true, groupID);
}

Engine::TerrainRef Engine::createCircularTerrainRegion(double x, double y, double r,
                                                       int32_t groupID) {
    auto circle = std::make_shared<P2CircleShape>(toPhysicalUnits(r));
    return createTerrainRegion(toPhysicalUnits(x), toPhysicalUnits(y), circle, true, groupID);
}

void Engine::addTerrainRegion(const TerrainRef& terrain) {
    if (!terrain) return;
    // The same ID rule as addRegion applies: an ID already set is kept.
    if (terrain->ID == models::Terrain::UNSET_ID) terrain->ID = nextTerrainRegionID();
    terrainRegions.set(terrain->ID, terrain);
}

void Engine::removeTerrainRegion(int32_t ID) {
    TerrainRef terrain = terrainRegions.get(ID);
    if (!terrain) return;
    terrainRegions.remove(ID);
    terrain->destroy();
}

Engine::TerrainRef Engine::getTerrainRegion(int32_t ID) const {
    return terrainRegions.get(ID);
}

int32_t Engine::nextTerrainRegionID() const {
    return nextIdOf(terrainRegions);
}

// ---- the scene's regions and terrain regions ----------------------------------------------------

void Engine::loadRegions() {
    // The table is cleared even when there is no scene, so regions of the previous scene never
    // remain.
    regions.clear();
    if (!scene) return;
    for (const auto& [key, def] : scene->regions) {
        if (!def) continue;
        auto region =
            std::make_shared<models::Region>(this, def->x, def->y, def->shapes, def->simpleBounds);
        region->name = def->name;
        // A stored position is the top-left corner, in physics units.
        if (!NO_PHYSICS) region->setLocation(def->x * physicsScale, def->y * physicsScale);
        // The stored ID is set before addRegion, which then keeps it instead of drawing a new one.
        region->ID = def->ID;
        addRegion(region);
    }
}

void Engine::loadTerrainRegions() {
    terrainRegions.clear();
    // Terrain needs the physics world. With NO_PHYSICS set, no scene or no world, the table is
    // left empty after clearing.
    if (NO_PHYSICS || !scene || !world) return;
    for (const auto& [key, def] : scene->terrainRegions) {
        if (!def) continue;
        auto terrain = std::make_shared<models::Terrain>(this, def->x, def->y, def->shapes,
                                                         def->groupID, def->fillColor);
        terrain->name = def->name;
        terrain->setLocation(def->x * physicsScale, def->y * physicsScale);
        terrain->ID = def->ID;
        addTerrainRegion(terrain);
    }
}

}  // namespace com::vennic
