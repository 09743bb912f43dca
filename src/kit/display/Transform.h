#pragma once
// The transform of a display object: reading `matrix` gives a copy of its local matrix, setting it
// moves, scales and rotates the object to match (skew is not kept).

#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"

namespace kit {

class DisplayObject;

class Transform : public rt::Object {
    RT_CLASS(Transform)
public:
    explicit Transform(DisplayObject* owner) : owner_(owner) {}

    MatrixRef getMatrix() const;
    void setMatrix(const MatrixRef& m);
    ColorTransformRef getColorTransform() const;
    void setColorTransform(const ColorTransformRef& ct);
    // The transform to stage coordinates.
    MatrixRef getConcatenatedMatrix() const;

    void detach() { owner_ = nullptr; }

private:
    DisplayObject* owner_;  // not owning; cleared when the object goes
};

using TransformRef = std::shared_ptr<Transform>;

}  // namespace kit
