#pragma once
// The four quarter cells of one autotile piece; each point counts half-cell columns (x) and
// half-cell rows (y) from the top-left of an animation frame of the source image.

#include "kit/geom/Point.h"
#include "rt/Runtime.h"

namespace com::vennic::models::scene {

class Corners : public rt::Object {
    RT_CLASS(Corners)
public:
    Corners(kit::PointRef tl, kit::PointRef tr, kit::PointRef bl, kit::PointRef br)
        : tl(std::move(tl)), tr(std::move(tr)), bl(std::move(bl)), br(std::move(br)) {}
    kit::PointRef tl, tr, bl, br;

    // "TL: <tl>, TR: <tr>, BL: <bl>, BR: <br>"
    std::string toString() const override;
};

using CornersRef = std::shared_ptr<Corners>;

}  // namespace com::vennic::models::scene
