#pragma once
// Where debug drawing goes: the vector-drawing calls of a display sprite's graphics. The engine
// hands the drawer an adapter onto its debug layer's sprite; tests use a recording one.

namespace physics2d::dynamics {

class P2DrawTarget {
public:
    virtual ~P2DrawTarget() = default;
    virtual void clear() = 0;
    virtual void lineStyle(double thickness, int color, double alpha) = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void beginFill(int color, double alpha) = 0;
    virtual void endFill() = 0;
    virtual void drawCircle(double x, double y, double radius) = 0;
};

}  // namespace physics2d::dynamics
