/*
 * Solves A x = b by Cramer's rule for the whole matrix and for its upper-left 2x2 block. A zero
 * determinant is left at zero rather than inverted, so a singular matrix yields an all-zero
 * answer.
 */
#include "physics2d/common/math/P2Mat33.h"

namespace physics2d::common::math {

namespace {
double dot3(const P2Vec3& a, const P2Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
P2Vec3 cross3(const P2Vec3& a, const P2Vec3& b) {
    return P2Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
}  // namespace

P2Vec2& P2Mat33::solve22(P2Vec2& out, double bX, double bY) const {
    double a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
    double det = a11 * a22 - a12 * a21;
    if (det != 0) det = 1.0 / det;
    // Example: a11=2, a22=4, zero off-diagonals, b=(2,8) gives det 8, inverted to 1/8, so x=1 and
    // y=2.
    out.set(det * (a22 * bX - a12 * bY), det * (a11 * bY - a21 * bX));
    return out;
}

P2Vec3& P2Mat33::solve33(P2Vec3& out, double bX, double bY, double bZ) const {
    P2Vec3 b(bX, bY, bZ);
    // det is the triple product col1 · (col2 × col3); each output component replaces one column
    // with b in that product.
    double det = dot3(col1, cross3(col2, col3));
    if (det != 0) det = 1.0 / det;
    out.set(det * dot3(b, cross3(col2, col3)), det * dot3(col1, cross3(b, col3)),
            det * dot3(col1, cross3(col2, b)));
    return out;
}

}  // namespace physics2d::common::math
