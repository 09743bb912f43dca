#pragma once
// A static, solid piece of the physics world drawn as boxes, polygons or a circle: actors collide
// with it as with ground. It exists in physics mode only; its body is static, asleep and ignores
// gravity.

#include "models/Region.h"

namespace com::vennic::models {

class Terrain : public Actor {
    RT_CLASS(Terrain)
public:
    using ShapeList = Region::ShapeList;
    static constexpr int32_t UNSET_ID = -1;

    // x and y in physics units.
    Terrain(Engine* engine, double x, double y, const ShapeList& shapes, int32_t groupID,
            int32_t fillColor = 0);
    // A terrain actor of no engine (the tile layers' collision actors build themselves).
    Terrain() { isTerrainRegion = true; }

    bool isCircle = false;
    int32_t fillColor = 0;
    Region::ShapeRef copy;
    double originalWidth = 0, originalHeight = 0;
    double regionWidth = 0, regionHeight = 0;

    virtual void resetSize() { setRegionSize(originalWidth, originalHeight); }
    virtual void setRegionDiameter(double d) { setRegionSize(d, d); }
    // Keeps the top-left corner; the new fixture stays solid ground in the terrain's group.
    virtual void setRegionSize(double w, double h);
    virtual int32_t getFillColor() const { return fillColor; }

    void follow(const ActorRef& a) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    void setLocation(double x, double y) override;
};

using TerrainRef = std::shared_ptr<Terrain>;

}  // namespace com::vennic::models
