/*
 * Carries out the Matrix operations that build transforms: scale, rotate, concat, invert and the
 * createBox helpers. Each one writes its result back into the same six fields, and scale and
 * rotate apply on top of what is already there. The class is registered with the rt runtime, which
 * exposes its fields and some of its methods by name.
 */
#include "kit/geom/Matrix.h"

#include <cmath>

namespace kit {

void Matrix::scale(double sx, double sy) {
    // Scaling afterwards multiplies the whole x row (a, c, tx) by sx and the y row (b, d, ty) by
    // sy. The translation is scaled too: tx=10 becomes 20 under scale(2, 3).
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    // Adds the rotation x' = cs*x - sn*y, y' = sn*x + cs*y after the existing transform, by way of
    // concat.
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concat(const Matrix& m) {
    // All six results are computed into locals before setTo, since each one reads the old a..ty.
    // Writing a in place first would corrupt nb and the translation terms.
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0) {
        // A singular transform has no inverse; collapse to the origin like a zero scale would.
        setTo(0, 0, 0, 0, -tx, -ty);
        return;
    }
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    double ntx = -(na * tx + nc * ty), nty = -(nb * tx + nd * ty);
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
    // Starts from identity so that any earlier contents are dropped; the steps run scale, then
    // rotate, then translate.
    identity();
    scale(sx, sy);
    if (rotation != 0) rotate(rotation);
    translate(dx, dy);
}

void Matrix::createGradientBox(double width, double height, double rotation, double dx, double dy) {
    identity();
    // Dividing by the gradient square's full width of 1638.4 maps ±819.2 onto ±width/2. For width
    // 200 the scale is about 0.122, the edges land at ±100, and translating by dx + 100 moves the
    // box's centre to dx + width/2.
    scale(width / 1638.4, height / 1638.4);
    if (rotation != 0) rotate(rotation);
    translate(dx + width / 2, dy + height / 2);
}

std::string Matrix::toString() const {
    return "(a=" + rt::floatText(a) + ", b=" + rt::floatText(b) + ", c=" + rt::floatText(c) +
           ", d=" + rt::floatText(d) + ", tx=" + rt::floatText(tx) + ", ty=" + rt::floatText(ty) +
           ")";
}

RT_DEFINE_CLASS(Matrix, "kit.Matrix", rt::Object) {
    // The argument order matches the fields: a, b, c, d, tx, ty.
    c.ctor<double, double, double, double, double, double>();
    c.field("a", &Matrix::a);
    c.field("b", &Matrix::b);
    c.field("c", &Matrix::c);
    c.field("d", &Matrix::d);
    c.field("tx", &Matrix::tx);
    c.field("ty", &Matrix::ty);
    c.method("identity", &Matrix::identity);
    c.method("translate", &Matrix::translate);
    c.method("scale", &Matrix::scale);
    c.method("rotate", &Matrix::rotate);
    c.method("invert", &Matrix::invert);
    c.method("clone", &Matrix::clone);
}

}  // namespace kit
