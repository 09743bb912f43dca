/*
 * Connects scripts to a display object's matrices and colour transform through a non-owning
 * pointer. Once detached, the getters return new default objects and the setters do nothing.
 */
#include "kit/display/Transform.h"

#include "kit/display/DisplayObject.h"

namespace kit {

MatrixRef Transform::getMatrix() const {
    if (!owner_) return std::make_shared<Matrix>();
    Affine m = owner_->localAffine();
    // A new Matrix is built on each call, so editing it changes nothing until it is set back.
    return std::make_shared<Matrix>(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

void Transform::setMatrix(const MatrixRef& m) {
    if (!owner_ || !m) return;
    owner_->setLocalAffine({m->a, m->b, m->c, m->d, m->tx, m->ty});
}

ColorTransformRef Transform::getColorTransform() const {
    if (!owner_ || !owner_->colorTransform) return std::make_shared<ColorTransform>();
    // Cloned on both get and set, so the caller and the object never share one colour transform.
    return owner_->colorTransform->clone();
}

void Transform::setColorTransform(const ColorTransformRef& ct) {
    if (!owner_) return;
    // A null argument removes the object's colour transform.
    owner_->colorTransform = ct ? ct->clone() : nullptr;
}

MatrixRef Transform::getConcatenatedMatrix() const {
    if (!owner_) return std::make_shared<Matrix>();
    Affine m = owner_->globalAffine();
    return std::make_shared<Matrix>(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

RT_DEFINE_CLASS(Transform, "kit.Transform", rt::Object) {
    c.method("get_matrix", &Transform::getMatrix);
    c.method("set_matrix", &Transform::setMatrix);
    c.method("get_colorTransform", &Transform::getColorTransform);
    c.method("set_colorTransform", &Transform::setColorTransform);
}

}  // namespace kit
