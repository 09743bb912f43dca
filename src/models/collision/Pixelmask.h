#pragma once
// A bitmap mask. It places itself and the other shape for a test but never reports a hit.

#include "models/collision/Hitbox.h"

namespace kit {
class BitmapData;
}

namespace com::vennic::models::collision {

class Pixelmask : public Hitbox {
    RT_CLASS(Pixelmask)
public:
    // Raises "Invalid Pixelmask source image." without an image.
    explicit Pixelmask(const std::shared_ptr<kit::BitmapData>& source, int32_t x = 0,
                       int32_t y = 0);

    int32_t threshold = 1;
    std::shared_ptr<kit::BitmapData> _data;
    kit::Point _point, _point2;
    kit::Rectangle _rect;

    virtual bool collidePixelmask(Pixelmask& other);
    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    virtual std::shared_ptr<kit::BitmapData> get_data() const { return _data; }
    virtual std::shared_ptr<kit::BitmapData> set_data(
        const std::shared_ptr<kit::BitmapData>& image);
};

using PixelmaskRef = std::shared_ptr<Pixelmask>;

}  // namespace com::vennic::models::collision
