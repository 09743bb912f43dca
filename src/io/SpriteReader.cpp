/*
 * Reads a sprite element into a sprite whose every child becomes an animation keyed by its id;
 * each animation's frame size (the strip divided by across and down) sizes its hitboxes and
 * physics fixtures. Shape descriptions are comma-split text turned into physics shapes by
 * createShape and createWireframe, with pixels converted to physics units by S. Polygon vertices
 * are put into non-negative winding order before polygonOf hands them to the physics engine, and
 * bad descriptions raise rt::TextError.
 */
#include "io/SpriteReader.h"

#include <algorithm>
#include <cmath>

#include "io/TextParts.h"
#include "models/EngineLink.h"
#include "physics2d/collision/shapes/P2CircleShape.h"

namespace com::vennic::io {

using models::actor::Animation;
using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2EdgeShape;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::common::math::P2Vec2;
namespace link = models::engine_link;

namespace {
// Pixels to physics units through the engine link; P below goes back.
double S(double pixels) {
    return link::toPhysicalUnits(pixels);
}
double P(double units) {
    return link::toPixelUnits(units);
}

// An index past the end parses the empty text instead of reading out of range.
double realAt(const std::vector<std::string>& params, size_t i) {
    return i < params.size() ? rt::parseFloat(params[i]) : rt::parseFloat("");
}

// The point count of a polygon description, checked against the values it holds.
int32_t pointCount(const std::string& kind, const std::vector<std::string>& params) {
    // A negative count becomes zero; held counts the full x,y pairs after the count, so
    // "3,0,0,10,0" holds 2 and throws.
    int32_t n = params.empty() ? 0 : rt::leadingInt(params[0]);
    if (n < 0) n = 0;
    int64_t held = params.empty() ? 0 : static_cast<int64_t>(params.size() - 1) / 2;
    if (n > held) {
        throw rt::TextError("shape \"" + kind + "\" lists " + std::to_string(n) +
                            " points but holds " + std::to_string(held));
    }
    return n;
}
}  // namespace

models::ResourceRef SpriteReader::read(int32_t ID, int32_t atlasID, const std::string& type,
                                       const std::string& name, const XmlElement& xml) {
    int32_t width = xml.intAtt("width", 0, MAX_SIDE);
    int32_t height = xml.intAtt("height", 0, MAX_SIDE);
    int32_t defaultAnimation = xml.has("defaultAnimation") ? xml.intAtt("defaultAnimation") : 0;
    auto sprite =
        std::make_shared<models::actor::Sprite>(ID, atlasID, name, width, height, defaultAnimation);
    // Every child is read as an animation, whatever its tag name, and stored under its id
    // attribute.
    for (const XmlElement& child : xml.children())
        sprite->animations[child.intAtt("id")] = readAnimation(child, *sprite);
    if (!sprite->animations.empty() && !sprite->animations.count(defaultAnimation))
        rt::trace("SpriteReader", 0,
                  "Warning: " + xml.where() + ": defaultAnimation " +
                      std::to_string(defaultAnimation) +
                      " names no animation of this sprite; actors show its first");
    return sprite;
}

models::actor::AnimationRef SpriteReader::readAnimation(const XmlElement& element,
                                                        const models::actor::Sprite& sprite) {
    int32_t id = element.intAtt("id");
    std::string animName = element.att("name");
    int32_t width = element.intAtt("width", 0, MAX_SIDE);
    int32_t height = element.intAtt("height", 0, MAX_SIDE);
    double originX = element.floatAtt("originx", -MAX_SIDE, MAX_SIDE);
    double originY = element.floatAtt("originy", -MAX_SIDE, MAX_SIDE);
    int32_t numFrames = element.intAtt("numframes", 0, MAX_FRAMES);
    // across and down are at least 1, so the frame size divisions below never divide by zero.
    int32_t across = element.intAtt("across", 1, MAX_FRAMES);
    int32_t down = element.intAtt("down", 1, MAX_FRAMES);
    bool loop = element.boolAtt("loop");
    bool sync = element.boolAtt("sync");
    std::vector<int32_t> durations = readDurations(element.att("durations"));
    // The strip and its frames together stay within one image's pixels.
    int64_t frameArea = int64_t{width / across} * (height / down);
    if (int64_t{width} * height > MAX_PIXELS || numFrames * frameArea > MAX_PIXELS)
        element.fail("a strip of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels in " + std::to_string(numFrames) + " frames of " +
                     std::to_string(across) + " x " + std::to_string(down) +
                     " is too large (at most " + std::to_string(MAX_PIXELS) + " pixels)");
    // The fractional frame size, 100 / 3 giving about 33.33, is what sizes the shapes.
    double frameWidth = static_cast<double>(width) / across;
    double frameHeight = static_cast<double>(height) / down;
    auto simple = readSimpleShapes(element, frameWidth, frameHeight);
    auto physics = readShapes(element, frameWidth, frameHeight);
    return Animation::create(id, animName, sprite.ID, std::move(simple), std::move(physics), loop,
                             sync, width, height, originX, originY, std::move(durations), numFrames,
                             across, down, sprite.atlasID);
}

std::map<int32_t, models::collision::HitboxRef> SpriteReader::readSimpleShapes(
    const XmlElement& element, double, double) {
    std::map<int32_t, models::collision::HitboxRef> out;
    for (const XmlElement& child : element.children()) {
        if (child.name() != "poly") continue;
        std::vector<std::string> params = split(child.att("data"), ',');
        // Only "poly" children describing exactly four points with at least eight coordinates
        // become hitboxes; others are skipped without error.
        if (params.empty() || rt::leadingInt(params[0]) != 4 || params.size() < 9) continue;
        int32_t pts[8];
        for (int i = 0; i < 8; ++i) pts[i] = rt::leadingInt(params[i + 1]);
        // The maximum starts at 0. Points (2,3), (12,3), (12,8), (2,8) give width 10 and height 5,
        // and the hitbox is placed at the first listed point, (2,3).
        int32_t minX = 10000000, minY = 10000000, maxX = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            minX = std::min(minX, pts[2 * i]);
            maxX = std::max(maxX, pts[2 * i]);
            minY = std::min(minY, pts[2 * i + 1]);
            maxY = std::max(maxY, pts[2 * i + 1]);
        }
        bool sensor = child.boolAtt("sensor");
        int32_t gid = child.has("gid") ? rt::leadingInt(child.att("gid")) : 0;
        // Differences are formed in 64 bits and clamped, so extreme coordinates cannot overflow
        // the 32-bit sizes.
        int64_t w = static_cast<int64_t>(maxX) - minX, h = static_cast<int64_t>(maxY) - minY;
        out[child.intAtt("id")] = std::make_shared<models::collision::Hitbox>(
            static_cast<int32_t>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX)), pts[0], pts[1],
            !sensor, gid);
    }
    return out;
}

std::map<int32_t, Animation::FixtureDefRef> SpriteReader::readShapes(const XmlElement& element,
                                                                     double frameWidth,
                                                                     double frameHeight) {
    std::map<int32_t, Animation::FixtureDefRef> out;
    // Every child, whatever its tag, goes through createShape with its tag as the kind; a
    // TextError from it is passed to that child's rethrowWithin.
    for (const XmlElement& child : element.children()) {
        ShapeRef shape;
        try {
            shape = createShape(child.name(), split(child.att("data"), ','), 0, 0, frameWidth,
                                frameHeight);
        } catch (const rt::TextError& e) {
            child.rethrowWithin(e);
        }
        auto def = std::make_shared<models::actor::ShapeFixtureDef>();
        def->setShape(shape);
        // Fixture settings are read even when no shape results; they are then dropped.
        def->density = child.floatAtt("density");
        def->friction = child.floatAtt("fric");
        def->restitution = child.floatAtt("rest");
        def->isSensor = child.boolAtt("sensor");
        def->groupID = child.has("gid") ? rt::leadingInt(child.att("gid")) : 0;
        int32_t id = child.intAtt("id");
        // A kind without a physics shape gives no fixture for its id.
        if (shape) out[id] = def;
    }
    return out;
}

SpriteReader::ShapeRef SpriteReader::createShape(const std::string& kind,
                                                 const std::vector<std::string>& params, double x,
                                                 double y, double imgWidth, double imgHeight) {
    // The circle's centre is placed relative to the image centre: with imgWidth 64, r 10 and px
    // 22, x is 22 - (64 - 20) / 2 = 0.
    if (kind == "circle") {
        double r = realAt(params, 0), px = realAt(params, 1), py = realAt(params, 2);
        auto c = std::make_shared<P2CircleShape>();
        c->setRadius(S(r));
        c->setLocalPosition(
            P2Vec2(S(px - (imgWidth - 2 * r) * 0.5), S(py - (imgHeight - 2 * r) * 0.5)));
        return c;
    }
    if (kind != "poly" && kind != "polyregion") return nullptr;
    bool region = kind == "polyregion";
    int32_t n = pointCount(kind, params);
    // For "poly" the bounds start at 0, so x values 10 to 50 give minX 0 and w 50; for
    // "polyregion" the minimum starts high, giving minX 10 and w 40.
    double minX = region ? 10000000 : 0, minY = minX, maxX = 0, maxY = 0;
    for (int32_t i = 0; i < n; ++i) {
        double px = realAt(params, 2 * i + 1), py = realAt(params, 2 * i + 2);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    double w = maxX - minX, h = maxY - minY;
    // A region's offset is its minimum less its x, y position converted back to pixels by P; plain
    // polygons have none.
    double ox = region ? minX - P(x) : 0, oy = region ? minY - P(y) : 0;
    // The minimum stays in pixels for both kinds, so that outlines with negative coordinates are
    // placed in the same units as the rest.
    if (imgWidth > w) minX += std::abs(imgWidth - w) * 0.5;
    if (imgHeight > h) minY += std::abs(imgHeight - h) * 0.5;
    Vertices v;
    v.reserve(n);
    // With imgWidth 64 and a poly w of 50, the shift above sets minX to 7, so x 0 becomes 0 - 25 -
    // 7 = -32 and x 50 becomes 18 pixels before S converts them.
    for (int32_t i = 0; i < n; ++i) {
        double px = realAt(params, 2 * i + 1), py = realAt(params, 2 * i + 2);
        if (region)
            v.emplace_back(S(px - w / 2 - minX + ox), S(py - h / 2 - minY + oy));
        else
            v.emplace_back(S(px - w / 2 - minX), S(py - h / 2 - minY));
    }
    // The winding is fixed before polygonOf, which checks that each vertex is finite and lets the
    // physics engine accept or reject the set.
    EnsureCorrectVertexDirection(v);
    return polygonOf(v, "shape \"" + kind + "\"");
}

SpriteReader::Wireframe SpriteReader::createWireframe(const std::vector<std::string>& params) {
    Wireframe out;
    // Wireframe vertices keep their given coordinates, converted by S with no centring.
    int32_t n = pointCount("wireframe", params);
    Vertices v;
    v.reserve(n);
    for (int32_t i = 0; i < n; ++i)
        v.emplace_back(S(realAt(params, 2 * i + 1)), S(realAt(params, 2 * i + 2)));
    // One edge per side: the outline closes with the edge from the last vertex to the first.
    for (int32_t i = 0; i < n && n >= 2; ++i) {
        std::shared_ptr<P2EdgeShape> edge;
        try {
            edge = std::make_shared<P2EdgeShape>(v[i], v[(i + 1) % n]);
        } catch (const rt::TextError& e) {
            throw rt::TextError("shape \"wireframe\": edge " + std::to_string(i) +
                                " is not valid (" + e.text() + ")");
        }
        // Adding n first keeps i - 1 from going negative; for n 4 and i 0 the ghosts are v3 and
        // v2.
        edge->setGhostVertices(v[(i - 1 + n) % n], v[(i + 2) % n]);
        out.edges.push_back(edge);
    }
    out.width = getWidth(v);
    out.height = getHeight(v);
    return out;
}

bool SpriteReader::CheckVertexDirection(const Vertices& v) {
    if (v.size() < 3) return true;
    double winding = 0;
    // The sign comes from the first consecutive triple whose cross product is not zero: (0,0),
    // (1,0), (1,1) gives 1, its reverse gives -1, and all-collinear vertices leave 0, counted as
    // correct.
    for (size_t i = 0; winding == 0 && i + 2 < v.size(); ++i) {
        double ax = v[i + 1].x - v[i].x, ay = v[i + 1].y - v[i].y;
        double bx = v[i + 2].x - v[i + 1].x, by = v[i + 2].y - v[i + 1].y;
        winding = ax * by - ay * bx;
    }
    return !(winding < 0);
}

bool SpriteReader::EnsureCorrectVertexDirection(Vertices& v) {
    // Returns true when the vertices were left as they were and false when they were reversed.
    if (CheckVertexDirection(v)) return true;
    ReverseVertices(v);
    return false;
}

void SpriteReader::ReverseVertices(Vertices& v) {
    std::reverse(v.begin(), v.end());
}

namespace {
// (largest coordinate, at least 0) - (smallest coordinate, at most 10000000).
double extent(const SpriteReader::Vertices& v, double P2Vec2::*axis) {
    double lo = 10000000, hi = 0;
    for (const P2Vec2& p : v) {
        lo = std::min(lo, p.*axis);
        hi = std::max(hi, p.*axis);
    }
    return hi - lo;
}
}  // namespace

double SpriteReader::getWidth(const Vertices& v) {
    return extent(v, &P2Vec2::x);
}
double SpriteReader::getHeight(const Vertices& v) {
    return extent(v, &P2Vec2::y);
}

std::shared_ptr<P2PolygonShape> SpriteReader::polygonOf(const Vertices& v,
                                                        const std::string& where) {
    for (const P2Vec2& p : v) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw rt::TextError(where + ": a vertex is not a finite number");
    }
    auto shape = std::make_shared<P2PolygonShape>();
    try {
        shape->setAsArray(v, static_cast<int>(v.size()));
    } catch (const rt::TextError& e) {
        // The engine's TextError is rethrown with `where` and the vertex count in front of its own
        // text.
        throw rt::TextError(where + ": not a valid polygon of " + std::to_string(v.size()) +
                            " vertices (" + e.text() + ")");
    }
    return shape;
}

}  // namespace com::vennic::io
