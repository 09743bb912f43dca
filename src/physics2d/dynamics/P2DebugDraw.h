/*
 * Holds the drawing settings the world reads and the primitive calls it makes. The world checks
 * m_drawFlags to choose what to draw and then calls the virtual draw methods, which a subclass may
 * replace. A null m_sprite turns every draw call into a no-op.
 */
#pragma once
// Draws the physics world as outlines and filled shapes into a draw target, scaling physics
// units to pixels.

#include "physics2d/common/P2Color.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2DrawTarget.h"

namespace physics2d::dynamics {

class P2DebugDraw {
public:
    // Bits of m_drawFlags, set with setFlags or appendFlags and removed with clearFlags. In the
    // world's drawing, e_pairBit just recolours the AABB boxes.
    static constexpr int e_shapeBit = 1;
    static constexpr int e_jointBit = 2;
    static constexpr int e_aabbBit = 4;
    static constexpr int e_pairBit = 8;
    static constexpr int e_centerOfMassBit = 16;
    static constexpr int e_controllerBit = 32;

    int m_drawFlags = 0;
    P2DrawTarget* m_sprite = nullptr;
    // Pixels per physics unit, applied to every coordinate and radius.
    double m_drawScale = 1.0;
    double m_lineThickness = 1.0;
    // Alpha of lines; m_fillAlpha is used for the filled interiors of solid shapes.
    double m_alpha = 1.0;
    double m_fillAlpha = 1.0;
    // Length in physics units of the axis lines drawTransform draws; like other lengths, it is
    // then multiplied by m_drawScale.
    double m_xformScale = 1.0;

    virtual ~P2DebugDraw() = default;

    void setFlags(int flags) { m_drawFlags = flags; }
    int getFlags() const { return m_drawFlags; }
    void appendFlags(int flags) { m_drawFlags |= flags; }
    void clearFlags(int flags) { m_drawFlags &= ~flags; }
    void setSprite(P2DrawTarget* sprite) { m_sprite = sprite; }
    P2DrawTarget* getSprite() const { return m_sprite; }
    void setDrawScale(double s) { m_drawScale = s; }
    double getDrawScale() const { return m_drawScale; }
    void setLineThickness(double t) { m_lineThickness = t; }
    double getLineThickness() const { return m_lineThickness; }
    void setAlpha(double a) { m_alpha = a; }
    double getAlpha() const { return m_alpha; }
    void setFillAlpha(double a) { m_fillAlpha = a; }
    double getFillAlpha() const { return m_fillAlpha; }
    void setXFormScale(double s) { m_xformScale = s; }
    double getXFormScale() const { return m_xformScale; }

    virtual void drawPolygon(const common::math::P2Vec2* vertices, int count,
                             const common::P2Color& color);
    virtual void drawSolidPolygon(const common::math::P2Vec2* vertices, int count,
                                  const common::P2Color& color);
    virtual void drawCircle(const common::math::P2Vec2& center, double radius,
                            const common::P2Color& color);
    virtual void drawSolidCircle(const common::math::P2Vec2& center, double radius,
                                 const common::math::P2Vec2& axis, const common::P2Color& color);
    virtual void drawSegment(const common::math::P2Vec2& p1, const common::math::P2Vec2& p2,
                             const common::P2Color& color);
    virtual void drawTransform(const common::math::P2Transform& xf);
};

}  // namespace physics2d::dynamics
