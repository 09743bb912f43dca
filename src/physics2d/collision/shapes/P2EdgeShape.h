#pragma once
// A single segment from m_v1 to m_v2, with optional ghost vertices m_v0 (before m_v1) and m_v3
// (after m_v2) that let chains of edges collide without snagging at their joints. The end
// points are held by value: a copy of an edge carries its own copies of them.

#include "physics2d/collision/shapes/P2Shape.h"

namespace physics2d::collision::shapes {

class P2EdgeShape : public P2Shape {
public:
    common::math::P2Vec2 s_supportVec;
    common::math::P2Vec2 m_v1, m_v2;
    common::math::P2Vec2 m_v0, m_v3;
    bool m_hasVertex0 = false, m_hasVertex3 = false;
    common::math::P2Vec2 m_coreV1, m_coreV2;
    double m_length = 0;
    common::math::P2Vec2 m_normal;
    common::math::P2Vec2 m_direction;
    common::math::P2Vec2 m_cornerDir1, m_cornerDir2;
    bool m_cornerConvex1 = false, m_cornerConvex2 = false;
    P2EdgeShape* m_nextEdge = nullptr;
    P2EdgeShape* m_prevEdge = nullptr;

    P2EdgeShape(const common::math::P2Vec2& v1, const common::math::P2Vec2& v2);

    std::unique_ptr<P2Shape> copy() const override;
    void set(const P2Shape& other) override;
    bool testPoint(const common::math::P2Transform&, const common::math::P2Vec2&) const override {
        return false;
    }
    bool rayCast(P2RayCastOutput& output, const P2RayCastInput& input,
                 const common::math::P2Transform& xf) const override;
    void computeAABB(P2AABB& aabb, const common::math::P2Transform& xf) const override;
    void computeMass(P2MassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::P2Vec2& normal, double offset,
                                const common::math::P2Transform& xf,
                                common::math::P2Vec2& c) const override;

    double getLength() const { return m_length; }
    const common::math::P2Vec2& getVertex1() const { return m_v1; }
    const common::math::P2Vec2& getVertex2() const { return m_v2; }
    const common::math::P2Vec2& getCoreVertex1() const { return m_coreV1; }
    const common::math::P2Vec2& getCoreVertex2() const { return m_coreV2; }
    const common::math::P2Vec2& getNormalVector() const { return m_normal; }
    const common::math::P2Vec2& getDirectionVector() const { return m_direction; }
    const common::math::P2Vec2& getCorner1Vector() const { return m_cornerDir1; }
    const common::math::P2Vec2& getCorner2Vector() const { return m_cornerDir2; }
    bool corner1IsConvex() const { return m_cornerConvex1; }
    bool corner2IsConvex() const { return m_cornerConvex2; }
    common::math::P2Vec2 getFirstVertex(const common::math::P2Transform& xf) const {
        return xf.multiply(m_coreV1);
    }
    // The ghost vertices of a closed outline: v0 comes before m_v1 and v3 after m_v2; setting
    // them sets both flags.
    void setGhostVertices(const common::math::P2Vec2& v0, const common::math::P2Vec2& v3) {
        m_v0 = v0;
        m_v3 = v3;
        m_hasVertex0 = m_hasVertex3 = true;
    }
    bool hasVertex0() const { return m_hasVertex0; }
    bool hasVertex3() const { return m_hasVertex3; }
    const common::math::P2Vec2& getVertex0() const { return m_v0; }
    const common::math::P2Vec2& getVertex3() const { return m_v3; }
    P2EdgeShape* getNextEdge() const { return m_nextEdge; }
    P2EdgeShape* getPrevEdge() const { return m_prevEdge; }
    // The core end point furthest along (dx, dy) under the transform (the second on a tie).
    const common::math::P2Vec2& support(const common::math::P2Transform& xf, double dx, double dy);
    void setPrevEdge(P2EdgeShape* edge, const common::math::P2Vec2& core,
                     const common::math::P2Vec2& cornerDir, bool convex);
    void setNextEdge(P2EdgeShape* edge, const common::math::P2Vec2& core,
                     const common::math::P2Vec2& cornerDir, bool convex);
};

}  // namespace physics2d::collision::shapes
