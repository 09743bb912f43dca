/*
 * Gathers the narrow phase as static members of P2Collision. Each collide routine first zeroes the
 * manifold's point count and fills the manifold only when the shapes are within their summed
 * radii. Its points are stored in shape-local coordinates and tagged with feature keys, so
 * contacts can be matched across steps. When both polygons have four vertices, the polygon routine
 * runs a quad-specialised path that yields the same numbers. The other public statics expose its
 * single steps: edge separation, the separating-axis search, the incident edge and segment
 * clipping.
 */
#pragma once
// Narrow phase for circles and polygons: fills contact manifolds.

#include "physics2d/collision/ClipVertex.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/common/math/P2Transform.h"

namespace physics2d::collision {

class P2Collision {
public:
    // Touching counts as contact. For radii 1 and 0.5 with centres 1.5 apart, distSqr is 2.25,
    // which is not above 2.25, so one e_circles point is produced with a zero plane normal.
    static void collideCircles(P2Manifold& manifold, const shapes::P2CircleShape& circle1,
                               const common::math::P2Transform& xf1,
                               const shapes::P2CircleShape& circle2,
                               const common::math::P2Transform& xf2);
    // A centre inside the polygon uses the deepest face's normal and midpoint. Otherwise u1 and u2
    // choose a vertex region (normal from vertex to centre) or the face; the result is always
    // e_faceA.
    static void collidePolygonAndCircle(P2Manifold& manifold, const shapes::P2PolygonShape& polygon,
                                        const common::math::P2Transform& xf1,
                                        const shapes::P2CircleShape& circle,
                                        const common::math::P2Transform& xf2);
    // B's face becomes the reference only when separationB > 0.98 * separationA + 0.001, and then
    // the flip byte of each key is 1.
    static void collidePolygons(P2Manifold& manifold, const shapes::P2PolygonShape& polyA,
                                const common::math::P2Transform& xfA,
                                const shapes::P2PolygonShape& polyB,
                                const common::math::P2Transform& xfB);
    // Largest separation of poly2 from an edge of poly1; the edge goes to edgeIndex[0]. Once a
    // separation above limit is found, that one is returned instead (the largest exceeds it too).
    static double findMaxSeparation(int* edgeIndex, const shapes::P2PolygonShape& poly1,
                                    const common::math::P2Transform& xf1,
                                    const shapes::P2PolygonShape& poly2,
                                    const common::math::P2Transform& xf2,
                                    double limit = common::math::P2Math::MAX_VALUE);
    // Signed distance of poly2's deepest vertex along edge1's world normal, measured from edge1's
    // first vertex; a negative value means overlap.
    static double edgeSeparation(const shapes::P2PolygonShape& poly1,
                                 const common::math::P2Transform& xf1, int edge1,
                                 const shapes::P2PolygonShape& poly2,
                                 const common::math::P2Transform& xf2);
    // Writes the world vertices of poly2's most anti-parallel edge, with incident vertex 0 and 1
    // and reference edge edge1.
    static void findIncidentEdge(ClipVertex* c, const shapes::P2PolygonShape& poly1,
                                 const common::math::P2Transform& xf1, int edge1,
                                 const shapes::P2PolygonShape& poly2,
                                 const common::math::P2Transform& xf2);
    // Returns 0, 1 or 2: two points remain when one end is inside and one outside (kept end plus
    // crossing), and none when both ends are outside.
    static int clipSegmentToLine(ClipVertex* vOut, const ClipVertex* vIn,
                                 const common::math::P2Vec2& normal, double offset);
    static bool testOverlap(const P2AABB& a, const P2AABB& b) { return a.testOverlap(b); }
};

}  // namespace physics2d::collision
