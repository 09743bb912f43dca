/*
 * Works the simplex of the GJK distance search over the difference B minus A. readCache seeds it
 * from a previous query, and solve2 and solve3 reduce it to the part nearest the origin, giving
 * each kept vertex a barycentric weight a. The getters then read the result. Every reduction moves
 * the kept vertices into the first m_count slots, which all other methods rely on.
 */
#include "physics2d/collision/P2Simplex.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

void P2Simplex::readCache(const P2SimplexCache& cache, const P2DistanceProxy& proxyA,
                          const P2Transform& transformA, const P2DistanceProxy& proxyB,
                          const P2Transform& transformB) {
    P2Settings::p2Assert(0 <= cache.count && cache.count <= 3);
    m_count = cache.count;
    for (int i = 0; i < m_count; ++i) {
        P2SimplexVertex& v = *m_vertices[i];
        v.indexA = cache.indexA[i];
        v.indexB = cache.indexB[i];
        v.wA = transformA.multiply(proxyA.getVertex(v.indexA));
        v.wB = transformB.multiply(proxyB.getVertex(v.indexB));
        v.w = P2Math::subtractVV(v.wB, v.wA);
        v.a = 0;
    }
    if (m_count > 1) {
        // The cached metric is compared with the one at the new transforms. If it shrank below
        // half, more than doubled, or is tiny, the cached simplex is dropped. For example, a
        // cached edge length of 4 that is now 1.5 fails the half test.
        double metric1 = cache.metric;
        double metric2 = getMetric();
        if (metric2 < 0.5 * metric1 || 2.0 * metric1 < metric2 || metric2 < P2Math::MIN_VALUE)
            m_count = 0;
    }
    if (m_count == 0) {
        P2SimplexVertex& v = *m_vertices[0];
        v.indexA = 0;
        v.indexB = 0;
        v.wA = transformA.multiply(proxyA.getVertex(0));
        v.wB = transformB.multiply(proxyB.getVertex(0));
        v.w = P2Math::subtractVV(v.wB, v.wA);
        m_count = 1;
    }
}

void P2Simplex::writeCache(P2SimplexCache& cache) const {
    cache.metric = getMetric();
    cache.count = m_count;
    for (int i = 0; i < m_count; ++i) {
        cache.indexA[i] = m_vertices[i]->indexA;
        cache.indexB[i] = m_vertices[i]->indexB;
    }
}

P2Vec2 P2Simplex::getSearchDirection() const {
    switch (m_count) {
        case 1:
            return m_v1.w.getNegative();
        case 2: {
            P2Vec2 e12 = P2Math::subtractVV(m_v2.w, m_v1.w);
            // The sign of the cross product tells which side of the edge the origin lies on, and
            // the returned perpendicular points to that side.
            double sgn = P2Math::crossVV(e12, m_v1.w.getNegative());
            if (sgn > 0) return P2Math::crossFV(1.0, e12);
            return P2Math::crossVF(e12, 1.0);
        }
        default:
            P2Settings::p2Assert(false);
            return P2Vec2();
    }
}

P2Vec2 P2Simplex::getClosestPoint() const {
    switch (m_count) {
        case 1:
            return m_v1.w;
        case 2:
            return P2Vec2(m_v1.a * m_v1.w.x + m_v2.a * m_v2.w.x,
                          m_v1.a * m_v1.w.y + m_v2.a * m_v2.w.y);
        default:
            P2Settings::p2Assert(false);
            return P2Vec2();
    }
}

void P2Simplex::getWitnessPoints(P2Vec2& pA, P2Vec2& pB) const {
    switch (m_count) {
        case 1:
            pA = m_v1.wA;
            pB = m_v1.wB;
            break;
        case 2:
            pA.set(m_v1.a * m_v1.wA.x + m_v2.a * m_v2.wA.x,
                   m_v1.a * m_v1.wA.y + m_v2.a * m_v2.wA.y);
            pB.set(m_v1.a * m_v1.wB.x + m_v2.a * m_v2.wB.x,
                   m_v1.a * m_v1.wB.y + m_v2.a * m_v2.wB.y);
            break;
        case 3:
            pA.set(m_v1.a * m_v1.wA.x + m_v2.a * m_v2.wA.x + m_v3.a * m_v3.wA.x,
                   m_v1.a * m_v1.wA.y + m_v2.a * m_v2.wA.y + m_v3.a * m_v3.wA.y);
            // A triangle is kept only when it holds the origin, so the shapes meet at one point
            // and both witnesses are that point.
            pB = pA;
            break;
        default:
            P2Settings::p2Assert(false);
    }
}

// Gives the edge length for two vertices and twice the signed triangle area for three. readCache
// uses it to detect a cached simplex whose shape changed too much.
double P2Simplex::getMetric() const {
    switch (m_count) {
        case 1:
            return 0;
        case 2:
            return P2Math::distance(m_v1.w, m_v2.w);
        case 3:
            return P2Math::crossVV(P2Math::subtractVV(m_v2.w, m_v1.w),
                                   P2Math::subtractVV(m_v3.w, m_v1.w));
        default:
            P2Settings::p2Assert(false);
            return 0;
    }
}

void P2Simplex::solve2() {
    const P2Vec2& w1 = m_v1.w;
    const P2Vec2& w2 = m_v2.w;
    P2Vec2 e12 = P2Math::subtractVV(w2, w1);
    // d12_1 and d12_2 are the unnormalised weights of the origin's projection onto the edge. If
    // one is at or below zero, the origin lies past the other end and only that other vertex is
    // kept. Example: w1 = (-1, 1) and w2 = (3, 1) give e12 = (4, 0), d12_2 = 4 and d12_1 = 12, so
    // a1 = 0.75, a2 = 0.25 and the closest point is (0, 1).
    double d12_2 = -(w1.x * e12.x + w1.y * e12.y);
    if (d12_2 <= 0) {
        m_v1.a = 1;
        m_count = 1;
        return;
    }
    double d12_1 = w2.x * e12.x + w2.y * e12.y;
    if (d12_1 <= 0) {
        m_v2.a = 1;
        m_count = 1;
        // The survivor moves into slot 1, because every caller reads the first m_count slots.
        m_v1.set(m_v2);
        return;
    }
    double inv_d12 = 1.0 / (d12_1 + d12_2);
    m_v1.a = d12_1 * inv_d12;
    m_v2.a = d12_2 * inv_d12;
    m_count = 2;
}

void P2Simplex::solve3() {
    const P2Vec2 w1 = m_v1.w, w2 = m_v2.w, w3 = m_v3.w;
    P2Vec2 e12 = P2Math::subtractVV(w2, w1);
    double w1e12 = P2Math::dot(w1, e12), w2e12 = P2Math::dot(w2, e12);
    double d12_1 = w2e12, d12_2 = -w1e12;
    P2Vec2 e13 = P2Math::subtractVV(w3, w1);
    double w1e13 = P2Math::dot(w1, e13), w3e13 = P2Math::dot(w3, e13);
    double d13_1 = w3e13, d13_2 = -w1e13;
    P2Vec2 e23 = P2Math::subtractVV(w3, w2);
    double w2e23 = P2Math::dot(w2, e23), w3e23 = P2Math::dot(w3, e23);
    double d23_1 = w3e23, d23_2 = -w2e23;
    // The d123 values are sub-triangle areas multiplied by the full signed area n123, so their
    // signs do not depend on the winding of w1, w2, w3.
    double n123 = P2Math::crossVV(e12, e13);
    double d123_1 = n123 * P2Math::crossVV(w2, w3);
    double d123_2 = n123 * P2Math::crossVV(w3, w1);
    double d123_3 = n123 * P2Math::crossVV(w1, w2);

    // Regions are tested in a fixed order: vertex 1, edges 12 and 13, vertices 2 and 3, edge 23,
    // and the interior last. An edge wins when both its weights are positive and the opposite
    // sub-area is not.
    if (d12_2 <= 0 && d13_2 <= 0) {
        m_v1.a = 1;
        m_count = 1;
        return;
    }
    if (d12_1 > 0 && d12_2 > 0 && d123_3 <= 0) {
        double inv = 1.0 / (d12_1 + d12_2);
        m_v1.a = d12_1 * inv;
        m_v2.a = d12_2 * inv;
        m_count = 2;
        return;
    }
    if (d13_1 > 0 && d13_2 > 0 && d123_2 <= 0) {
        double inv = 1.0 / (d13_1 + d13_2);
        m_v1.a = d13_1 * inv;
        m_v3.a = d13_2 * inv;
        m_count = 2;
        m_v2.set(m_v3);
        return;
    }
    if (d12_1 <= 0 && d23_2 <= 0) {
        m_v2.a = 1;
        m_count = 1;
        m_v1.set(m_v2);
        return;
    }
    if (d13_1 <= 0 && d23_1 <= 0) {
        m_v3.a = 1;
        m_count = 1;
        m_v1.set(m_v3);
        return;
    }
    if (d23_1 > 0 && d23_2 > 0 && d123_1 <= 0) {
        double inv = 1.0 / (d23_1 + d23_2);
        m_v2.a = d23_1 * inv;
        m_v3.a = d23_2 * inv;
        m_count = 2;
        // v2 stays in place and v3 moves into slot 1, so the kept pair fills the first two slots
        // in reversed order.
        m_v1.set(m_v3);
        return;
    }
    double inv = 1.0 / (d123_1 + d123_2 + d123_3);
    m_v1.a = d123_1 * inv;
    m_v2.a = d123_2 * inv;
    m_v3.a = d123_3 * inv;
    m_count = 3;
}

}  // namespace physics2d::collision
