/*
 * Implements the ring pool behind getFromPool and P2Vec2's out-of-line members. pooli walks a
 * fixed array and wraps to slot 0 after the last, g_poolSize records the highest slot reached, and
 * freePool only rewinds the index.
 */
#include "physics2d/common/math/P2Vec2.h"

#include <array>
#include <cmath>

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/common/math/P2Math.h"

namespace physics2d::common::math {

namespace {
std::array<P2Vec2, P2Vec2::POOL_CAPACITY> g_pool;
std::size_t g_poolSize = 0;
}  // namespace

std::size_t P2Vec2::pooli = 0;

P2Vec2& P2Vec2::getFromPool() {
    if (pooli > POOL_CAPACITY - 1) pooli = 0;
    if (pooli >= g_poolSize) g_poolSize = pooli + 1;
    P2Vec2& v = g_pool[pooli++];
    // Each slot is zeroed when handed out, so a pooled vector never carries an earlier caller's
    // value.
    v.x = v.y = 0;
    return v;
}

void P2Vec2::freePool() {
    pooli = 0;
}
std::size_t P2Vec2::poolSize() {
    return g_poolSize;
}
P2Vec2& P2Vec2::poolAt(std::size_t i) {
    // at throws std::out_of_range for i at or beyond POOL_CAPACITY.
    return g_pool.at(i);
}

P2Vec2& P2Vec2::getNegativePooled() const {
    P2Vec2& v = getFromPool();
    v.set(-x, -y);
    return v;
}

P2Vec2& P2Vec2::copyPooled() const {
    P2Vec2& v = getFromPool();
    v.set(x, y);
    return v;
}

P2Vec2& P2Vec2::mulM(const P2Mat22& a) {
    // Keeps the old x because the y line still needs it after x is overwritten.
    double tx = x;
    x = a.col1.x * tx + a.col2.x * y;
    y = a.col1.y * tx + a.col2.y * y;
    return *this;
}

P2Vec2& P2Vec2::mulTM(const P2Mat22& a) {
    double tx = x * a.col1.x + y * a.col1.y;
    y = x * a.col2.x + y * a.col2.y;
    x = tx;
    return *this;
}

double P2Vec2::winding(const P2Vec2& a, const P2Vec2& b) const {
    P2Vec2 e1(a.x - x, a.y - y);
    P2Vec2 e2(b.x - a.x, b.y - a.y);
    return e1.perpDot(e2);
}

bool P2Vec2::isValid() const {
    return P2Math::isValid(x) && P2Math::isValid(y);
}

}  // namespace physics2d::common::math
