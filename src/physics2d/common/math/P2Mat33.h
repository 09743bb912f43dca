/*
 * Stores the matrix as three P2Vec3 columns. Setters change it in place and return *this so calls
 * chain, copy returns an independent value, and the two solves only read the columns.
 */
#pragma once
// A 3x3 matrix by columns, with Cramer's-rule solves.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/common/math/P2Vec3.h"

namespace physics2d::common::math {

class P2Mat33 {
public:
    // Entry (row i, column j) is component i of colj. solve22 reads only the x and y of col1 and
    // col2.
    P2Vec3 col1, col2, col3;

    P2Mat33() = default;
    P2Mat33(const P2Vec3& c1, const P2Vec3& c2, const P2Vec3& c3) : col1(c1), col2(c2), col3(c3) {}

    P2Mat33& setVVV(const P2Vec3& c1, const P2Vec3& c2, const P2Vec3& c3) {
        col1 = c1;
        col2 = c2;
        col3 = c3;
        return *this;
    }
    P2Mat33 copy() const { return *this; }
    P2Mat33& setM(const P2Mat33& m) { return *this = m; }
    // Adds column by column, which is element-wise matrix addition.
    P2Mat33& addM(const P2Mat33& m) {
        col1.add(m.col1);
        col2.add(m.col2);
        col3.add(m.col3);
        return *this;
    }
    P2Mat33& setIdentity() {
        col1.set(1, 0, 0);
        col2.set(0, 1, 0);
        col3.set(0, 0, 1);
        return *this;
    }
    P2Mat33& setZero() {
        col1.setZero();
        col2.setZero();
        col3.setZero();
        return *this;
    }
    // Solves the upper-left 2x2 block; singular gives (0, 0).
    P2Vec2& solve22(P2Vec2& out, double bX, double bY) const;
    // Solves the whole system; singular gives (0, 0, 0).
    P2Vec3& solve33(P2Vec3& out, double bX, double bY, double bZ) const;
};

}  // namespace physics2d::common::math
