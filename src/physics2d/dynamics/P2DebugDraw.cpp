/*
 * Draws each primitive through the sprite's pen calls, multiplying every physics coordinate and
 * radius by m_drawScale. Each call first sets the line style from m_lineThickness and m_alpha, and
 * each returns at once when no sprite is set.
 */
#include "physics2d/dynamics/P2DebugDraw.h"

namespace physics2d::dynamics {

using common::P2Color;
using common::math::P2Transform;
using common::math::P2Vec2;

// An empty or negative count draws nothing; otherwise vertices[0] through vertices[count-1] are
// read.
void P2DebugDraw::drawPolygon(const P2Vec2* vertices, int count, const P2Color& color) {
    if (!m_sprite || count <= 0) return;
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
    m_sprite->moveTo(vertices[0].x * s, vertices[0].y * s);
    for (int i = 1; i < count; ++i) m_sprite->lineTo(vertices[i].x * s, vertices[i].y * s);
    // The closing stroke back to the first vertex draws the last edge; a single vertex gives a
    // zero-length line.
    m_sprite->lineTo(vertices[0].x * s, vertices[0].y * s);
}

void P2DebugDraw::drawSolidPolygon(const P2Vec2* vertices, int count, const P2Color& color) {
    if (!m_sprite || count <= 0) return;
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
    m_sprite->moveTo(vertices[0].x * s, vertices[0].y * s);
    // The fill opens once the pen is at the first vertex, so the filled area follows the same path
    // as the outline, and endFill closes it.
    m_sprite->beginFill(color.get_color(), m_fillAlpha);
    for (int i = 1; i < count; ++i) m_sprite->lineTo(vertices[i].x * s, vertices[i].y * s);
    m_sprite->lineTo(vertices[0].x * s, vertices[0].y * s);
    m_sprite->endFill();
}

void P2DebugDraw::drawCircle(const P2Vec2& center, double radius, const P2Color& color) {
    if (!m_sprite) return;
    m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
    m_sprite->drawCircle(center.x * m_drawScale, center.y * m_drawScale, radius * m_drawScale);
}

void P2DebugDraw::drawSolidCircle(const P2Vec2& center, double radius, const P2Vec2& axis,
                                  const P2Color& color) {
    if (!m_sprite) return;
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
    m_sprite->moveTo(0, 0);
    m_sprite->beginFill(color.get_color(), m_fillAlpha);
    m_sprite->drawCircle(center.x * s, center.y * s, radius * s);
    m_sprite->endFill();
    // The radius line from the centre along axis marks the body's rotation. The axis is scaled by
    // the unscaled radius first, then the whole point by m_drawScale.
    m_sprite->moveTo(center.x * s, center.y * s);
    m_sprite->lineTo((center.x + axis.x * radius) * s, (center.y + axis.y * radius) * s);
}

void P2DebugDraw::drawSegment(const P2Vec2& p1, const P2Vec2& p2, const P2Color& color) {
    if (!m_sprite) return;
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
    m_sprite->moveTo(p1.x * s, p1.y * s);
    m_sprite->lineTo(p2.x * s, p2.y * s);
}

// Draws the rotation's first column in red and its second in green, each from the position and
// m_xformScale physics units long. For example, with m_drawScale 30, m_xformScale 1, position (2,
// 3) and no rotation, the red line runs from (60, 90) to (90, 90) and the green one to (60, 120).
void P2DebugDraw::drawTransform(const P2Transform& xf) {
    if (!m_sprite) return;
    const double s = m_drawScale;
    const P2Vec2& p = xf.position;
    m_sprite->lineStyle(m_lineThickness, 0xFF0000, m_alpha);
    m_sprite->moveTo(p.x * s, p.y * s);
    m_sprite->lineTo((p.x + m_xformScale * xf.R.col1.x) * s,
                     (p.y + m_xformScale * xf.R.col1.y) * s);
    m_sprite->lineStyle(m_lineThickness, 0x00FF00, m_alpha);
    m_sprite->moveTo(p.x * s, p.y * s);
    m_sprite->lineTo((p.x + m_xformScale * xf.R.col2.x) * s,
                     (p.y + m_xformScale * xf.R.col2.y) * s);
}

}  // namespace physics2d::dynamics
