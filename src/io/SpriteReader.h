#pragma once
// Reads "sprite" elements into sprites with their animations and collision shapes, and turns
// shape descriptions ("n,x1,y1,..." or "r,x,y") into physics shapes for sprites, regions and
// terrain outlines.

#include <map>
#include <vector>

#include "io/AbstractReader.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"

namespace com::vennic::io {

class SpriteReader : public AbstractReader {
public:
    using ShapeRef = std::shared_ptr<physics2d::collision::shapes::P2Shape>;
    using Vertices = std::vector<physics2d::common::math::P2Vec2>;

    // The closed outline of a terrain wireframe: one edge per side, and its extent in physics
    // units.
    struct Wireframe {
        std::vector<std::shared_ptr<physics2d::collision::shapes::P2EdgeShape>> edges;
        double width = 0;
        double height = 0;
    };

    bool accepts(const std::string& type) const override { return type == "sprite"; }
    models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string& type,
                             const std::string& name, const XmlElement& xml) override;

    virtual models::actor::AnimationRef readAnimation(const XmlElement& element,
                                                      const models::actor::Sprite& sprite);
    virtual std::map<int32_t, models::collision::HitboxRef> readSimpleShapes(
        const XmlElement& element, double frameWidth, double frameHeight);
    virtual std::map<int32_t, models::actor::Animation::FixtureDefRef> readShapes(
        const XmlElement& element, double frameWidth, double frameHeight);

    // "circle", "poly" or "polyregion" (x, y in physics units, for regions); null for other kinds.
    // A description that lists more points than it holds, or that makes no valid polygon, raises an
    // rt::TextError.
    static ShapeRef createShape(const std::string& kind, const std::vector<std::string>& params,
                                double x = 0, double y = 0, double imgWidth = -1,
                                double imgHeight = -1);
    // "wireframe": an outline of n edges that closes on itself.
    static Wireframe createWireframe(const std::vector<std::string>& params);

    static bool CheckVertexDirection(const Vertices& v);
    static bool EnsureCorrectVertexDirection(Vertices& v);
    static void ReverseVertices(Vertices& v);
    static double getWidth(const Vertices& v);
    static double getHeight(const Vertices& v);

    // A polygon of the vertices; a set that the physics engine refuses raises an rt::TextError
    // naming `where`.
    static std::shared_ptr<physics2d::collision::shapes::P2PolygonShape> polygonOf(
        const Vertices& v, const std::string& where);
    static std::shared_ptr<physics2d::collision::shapes::P2PolygonShape> polygonOf(
        const Vertices& v, const XmlElement& element) {
        return polygonOf(v, element.where());
    }
};

}  // namespace com::vennic::io
