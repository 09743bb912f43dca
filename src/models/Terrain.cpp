/*
 * Builds a terrain actor from a list of shapes and keeps its size and place in step with its
 * fixtures. The constructor gives the Actor base the first shape and flags the actor as terrain.
 * Once a body exists, it quiets the body and measures the shapes into the region, original and
 * cache sizes. setRegionSize rebuilds the fixtures through Region, then re-places the actor
 * through setLocation, which takes a corner and sets the centre.
 */
#include "models/Terrain.h"

#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "physics2d/P2Classes.h"

namespace com::vennic::models {

using physics2d::collision::shapes::P2Shape;

// Only the first shape reaches the base; an empty list or a null first entry gives an empty
// ActorShape.
Terrain::Terrain(Engine* eng, double x, double y, const ShapeList& shapes, int32_t gid,
                 int32_t fill)
    : Actor(eng, UNSET_ID, gid, x, y, engine_link::topLayer(eng), 1.0, 1.0, nullptr, nullptr,
            nullptr, nullptr, false, true, false, false,
            shapes.empty() || !shapes[0] ? ActorShape{}
                                         : ActorShape{std::shared_ptr<const P2Shape>(shapes[0])}),
      fillColor(fill) {
    alwaysSimulate = true;
    isRegion = false;
    isTerrainRegion = true;
    copy = shapes.empty() ? nullptr : shapes.front();
    // With no body the sizes stay 0, so getWidth and getHeight report 0.
    if (!body) return;
    Region::quietBody(*this);
    double w = 0, h = 0;
    if (Region::measureShapes(*this, shapes, false, gid, isCircle, w, h)) {
        // The actor's size is the region's, so that its corner is where the shapes begin.
        regionWidth = originalWidth = cacheWidth = w;
        regionHeight = originalHeight = cacheHeight = h;
    }
}

void Terrain::setRegionSize(double w, double h) {
    double oldW = regionWidth, oldH = regionHeight;
    double W = engine_link::toPhysicalUnits(w), H = engine_link::toPhysicalUnits(h);
    if (Region::replaceFixtures(*this, isCircle, W, H, false, groupID, 1.0, 0.1)) {
        regionWidth = cacheWidth = engine_link::toPixelUnits(W);
        // A circle uses W for both sides, so its height always equals its width.
        regionHeight = cacheHeight = engine_link::toPixelUnits(isCircle ? W : H);
    }
    // This runs even when replaceFixtures fails, with a zero shift; growing the width from 40 to
    // 60 shifts x by 10.
    setLocation(getX() + (regionWidth - oldW) * 0.5, getY() + (regionHeight - oldH) * 0.5);
}

void Terrain::setLocation(double x, double y) {
    // x and y name the corner; the stored position is half the region size in from it.
    setX(x + regionWidth * 0.5);
    setY(y + regionHeight * 0.5);
}

void Terrain::follow(const ActorRef& a) {
    if (!a) return;
    setX(a->realX + a->cacheWidth * 0.5);
    setY(a->realY + a->cacheHeight * 0.5);
}

RT_DEFINE_CLASS(Terrain, "com.vennic.models.Terrain", Actor) {
    c.field("isCircle", &Terrain::isCircle);
    c.field("fillColor", &Terrain::fillColor);
    c.field("copy", &Terrain::copy);
    c.field("regionWidth", &Terrain::regionWidth);
    c.field("regionHeight", &Terrain::regionHeight);
    c.field("originalWidth", &Terrain::originalWidth);
    c.field("originalHeight", &Terrain::originalHeight);
    c.method("resetSize", &Terrain::resetSize);
    c.method("setRegionDiameter", &Terrain::setRegionDiameter);
    c.method("setRegionSize", &Terrain::setRegionSize);
    c.method("getFillColor", &Terrain::getFillColor);
}

}  // namespace com::vennic::models
