// The physics debug drawer by name, for scripts and data. Polygons are lists of vectors; anything
// but a colour draws in black.

#include <vector>

#include "physics2d/common/P2Color.h"
#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2DrawTarget.h"
#include "rt/MemberAccess.h"

namespace physics2d::dynamics {

using common::P2Color;
using common::math::P2Transform;
using common::math::P2Vec2;

namespace {
// The first count vertices of a list (no more than it holds).
std::vector<P2Vec2> verticesOf(const rt::Value& list, int count) {
    std::vector<P2Vec2> vertices = vectorsOf(list);
    if (count >= 0 && static_cast<size_t>(count) < vertices.size()) vertices.resize(count);
    return vertices;
}

// The drawing target a script sets (anything but a drawing target is none), kept alive for the
// drawer as rt::keepFor says: the engine draws through the drawer its world holds at every frame.
void setSpriteByName(P2DebugDraw& d, const rt::Value& v, const std::shared_ptr<void>& drawerOwner) {
    P2DrawTarget* target = v.ptr<P2DrawTarget>();
    rt::keepFor(&d.m_sprite, target ? v.asObject() : nullptr, drawerOwner);
    d.setSprite(target);
}

void describeDrawSettings(rt::ClassBuilder<P2DebugDraw>& c) {
    c.field("m_drawFlags", &P2DebugDraw::m_drawFlags);
    // The drawing target is the Object (a sprite) that also draws physics shapes. The drawer only
    // points at it: what a script sets is kept alive for it (see setSpriteByName).
    c.field(
        "m_sprite",
        +[](rt::Object&, P2DebugDraw& d) {
            return rt::Conv<rt::Object*>::to(dynamic_cast<rt::Object*>(d.m_sprite));
        },
        +[](rt::Object& o, P2DebugDraw& d, const rt::Value& v) {
            setSpriteByName(d, v, rt::ownerOf(o));
        });
    c.field("m_drawScale", &P2DebugDraw::m_drawScale);
    c.field("m_lineThickness", &P2DebugDraw::m_lineThickness);
    c.field("m_alpha", &P2DebugDraw::m_alpha);
    c.field("m_fillAlpha", &P2DebugDraw::m_fillAlpha);
    c.field("m_xformScale", &P2DebugDraw::m_xformScale);
    c.method("setFlags", &P2DebugDraw::setFlags);
    c.method("getFlags", &P2DebugDraw::getFlags);
    c.method("appendFlags", &P2DebugDraw::appendFlags);
    c.method("clearFlags", &P2DebugDraw::clearFlags);
    c.method(
        "setSprite", +[](P2DebugDraw& d, const rt::Value& v) { setSpriteByName(d, v, nullptr); });
    c.method(
        "getSprite", +[](P2DebugDraw& d) {
            return rt::Conv<rt::Object*>::to(dynamic_cast<rt::Object*>(d.getSprite()));
        });
    c.method("setDrawScale", &P2DebugDraw::setDrawScale);
    c.method("getDrawScale", &P2DebugDraw::getDrawScale);
    c.method("setLineThickness", &P2DebugDraw::setLineThickness);
    c.method("getLineThickness", &P2DebugDraw::getLineThickness);
    c.method("setAlpha", &P2DebugDraw::setAlpha);
    c.method("getAlpha", &P2DebugDraw::getAlpha);
    c.method("setFillAlpha", &P2DebugDraw::setFillAlpha);
    c.method("getFillAlpha", &P2DebugDraw::getFillAlpha);
    c.method("setXFormScale", &P2DebugDraw::setXFormScale);
    c.method("getXFormScale", &P2DebugDraw::getXFormScale);
}
}  // namespace

RT_DEFINE_BOXED(P2DebugDraw, "physics2d.dynamics.P2DebugDraw", rt::Object) {
    c.ctor<>();
    c.staticField("e_shapeBit", &P2DebugDraw::e_shapeBit);
    c.staticField("e_jointBit", &P2DebugDraw::e_jointBit);
    c.staticField("e_aabbBit", &P2DebugDraw::e_aabbBit);
    c.staticField("e_pairBit", &P2DebugDraw::e_pairBit);
    c.staticField("e_centerOfMassBit", &P2DebugDraw::e_centerOfMassBit);
    c.staticField("e_controllerBit", &P2DebugDraw::e_controllerBit);
    describeDrawSettings(c);
    c.method(
        "drawPolygon",
        +[](P2DebugDraw& d, const rt::Value& vertices, int count, const P2Color& color) {
            std::vector<P2Vec2> v = verticesOf(vertices, count);
            d.drawPolygon(v.data(), static_cast<int>(v.size()), color);
        });
    c.method(
        "drawSolidPolygon",
        +[](P2DebugDraw& d, const rt::Value& vertices, int count, const P2Color& color) {
            std::vector<P2Vec2> v = verticesOf(vertices, count);
            d.drawSolidPolygon(v.data(), static_cast<int>(v.size()), color);
        });
    c.method(
        "drawCircle", +[](P2DebugDraw& d, const P2Vec2& center, double radius,
                          const P2Color& color) { d.drawCircle(center, radius, color); });
    c.method(
        "drawSolidCircle",
        +[](P2DebugDraw& d, const P2Vec2& center, double radius, const P2Vec2& axis,
            const P2Color& color) { d.drawSolidCircle(center, radius, axis, color); });
    c.method(
        "drawSegment", +[](P2DebugDraw& d, const P2Vec2& p1, const P2Vec2& p2,
                           const P2Color& color) { d.drawSegment(p1, p2, color); });
    c.method(
        "drawTransform", +[](P2DebugDraw& d, const P2Transform& xf) { d.drawTransform(xf); });
}

}  // namespace physics2d::dynamics
