#pragma once
// A 2D affine transform:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
// Operations append to the transform (translate, scale and rotate act after what is already there).
// Rotation angles are in radians; a positive angle turns clockwise on screen (y grows downwards).

#include <string>

#include "kit/geom/Point.h"

namespace kit {

class Matrix : public rt::Object {
    RT_CLASS(Matrix)
public:
    explicit Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0,
                    double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    double a, b, c, d, tx, ty;

    void identity() {
        a = 1;
        b = 0;
        c = 0;
        d = 1;
        tx = 0;
        ty = 0;
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy);
    void rotate(double angle);
    // this := this followed by m.
    void concat(const Matrix& m);
    void invert();
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
        a = na;
        b = nb;
        c = nc;
        d = nd;
        tx = ntx;
        ty = nty;
    }
    void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    // Scale, rotation and translation in one: scale first, then rotate, then translate.
    void createBox(double sx, double sy, double rotation = 0, double dx = 0, double dy = 0);
    // The box a gradient fill spans: the unit gradient square (-819.2 .. 819.2) mapped onto a
    // width x height box at (dx, dy), rotated about its centre.
    void createGradientBox(double width, double height, double rotation = 0, double dx = 0,
                           double dy = 0);
    std::shared_ptr<Point> transformPoint(const Point& p) const {
        return std::make_shared<Point>(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
    }
    std::shared_ptr<Point> deltaTransformPoint(const Point& p) const {
        return std::make_shared<Point>(a * p.x + c * p.y, b * p.x + d * p.y);
    }
    std::shared_ptr<Matrix> clone() const { return std::make_shared<Matrix>(a, b, c, d, tx, ty); }
    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }

    std::string toString() const override;
};

using MatrixRef = std::shared_ptr<Matrix>;

}  // namespace kit
