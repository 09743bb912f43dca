#pragma once
// A convex polygon (vertices counter-clockwise with y up); also boxes and two-vertex segments.

#include <vector>

#include "physics2d/collision/P2OBB.h"
#include "physics2d/collision/shapes/P2Shape.h"

namespace physics2d::collision::shapes {

class P2PolygonShape : public P2Shape {
public:
    common::math::P2Vec2 m_centroid;
    std::vector<common::math::P2Vec2> m_vertices;  // only the first m_vertexCount count
    std::vector<common::math::P2Vec2> m_normals;   // outward unit normal of edge i -> i+1
    int m_vertexCount = 0;

    P2PolygonShape() { m_type = e_polygonShape; }

    std::unique_ptr<P2Shape> copy() const override;
    void set(const P2Shape& other) override;
    bool testPoint(const common::math::P2Transform& xf,
                   const common::math::P2Vec2& p) const override;
    bool rayCast(P2RayCastOutput& output, const P2RayCastInput& input,
                 const common::math::P2Transform& xf) const override;
    void computeAABB(P2AABB& aabb, const common::math::P2Transform& xf) const override;
    void computeMass(P2MassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::P2Vec2& normal, double offset,
                                const common::math::P2Transform& xf,
                                common::math::P2Vec2& c) const override;
    // Each vertex v becomes centre + (v - centre) / |from| * |to| per axis, negated on an axis
    // whose scale changes sign; mirrored on exactly one axis, the vertex order is reversed so that
    // the polygon stays counter-clockwise. The normals and the centroid are computed afresh.
    void rescale(const common::math::P2Vec2& centre, const common::math::P2Vec2& from,
                 const common::math::P2Vec2& to) override;

    // A count of 0 takes every point. Fewer than two points or a zero-length edge fail the
    // assertion.
    void setAsArray(const std::vector<common::math::P2Vec2>& vertices, int vertexCount = 0);
    void setAsVector(const std::vector<common::math::P2Vec2>& vertices, int vertexCount = 0);
    void setAsBox(double hx, double hy);
    void setAsOrientedBox(double hx, double hy, const common::math::P2Vec2& center,
                          double angle = 0);
    void setAsEdge(const common::math::P2Vec2& v1, const common::math::P2Vec2& v2);
    // Moves the polygon by offset: its vertices and centroid move, its normals stay. Only the
    // shape changes, as with rescale.
    void translate(const common::math::P2Vec2& offset);
    int getVertexCount() const { return m_vertexCount; }
    std::vector<common::math::P2Vec2>& getVertices() { return m_vertices; }
    const std::vector<common::math::P2Vec2>& getVertices() const { return m_vertices; }
    std::vector<common::math::P2Vec2>& getNormals() { return m_normals; }
    int getSupport(const common::math::P2Vec2& d) const;
    const common::math::P2Vec2& getSupportVertex(const common::math::P2Vec2& d) const;
    bool validate() const { return false; }
    void reserve(int count);

    static P2PolygonShape asArray(const std::vector<common::math::P2Vec2>& vertices,
                                  int vertexCount = 0);
    static P2PolygonShape asVector(const std::vector<common::math::P2Vec2>& vertices,
                                   int vertexCount = 0);
    static P2PolygonShape asBox(double hx, double hy);
    static P2PolygonShape asOrientedBox(double hx, double hy, const common::math::P2Vec2& center,
                                        double angle = 0);
    static P2PolygonShape asEdge(const common::math::P2Vec2& v1, const common::math::P2Vec2& v2);
    // Area centroid of the polygon; a polygon of zero area (such as two vertices) gives the mean
    // of its vertices.
    static common::math::P2Vec2 computeCentroid(const std::vector<common::math::P2Vec2>& vs,
                                                int count);
    static void computeOBB(P2OBB& obb, const std::vector<common::math::P2Vec2>& vs, int count);
};

}  // namespace physics2d::collision::shapes
