#pragma once
// An integer rectangle relative to the parent actor's collision corner (`colX`, `colY`).

#include "models/collision/Mask.h"

namespace com::vennic::models::collision {

class Hitbox : public Mask {
    RT_CLASS(Hitbox)
public:
    explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0,
                    bool solid = true, int32_t groupID = 0);

    int32_t _width;
    int32_t _height;
    int32_t _x;
    int32_t _y;

    virtual std::shared_ptr<Hitbox> clone() const;
    virtual bool collideHitbox(Hitbox& other);
    bool collideMask(Mask& other) override;
    // Tells the holding list (or, outside a list, nothing) that the box changed.
    void update() override;

    // Setters store a changed value and update the holding list, or this box when it has a parent.
    virtual int32_t get_x() const { return _x; }
    virtual int32_t set_x(int32_t v);
    virtual int32_t get_y() const { return _y; }
    virtual int32_t set_y(int32_t v);
    virtual int32_t get_width() const { return _width; }
    virtual int32_t set_width(int32_t v);
    virtual int32_t get_height() const { return _height; }
    virtual int32_t set_height(int32_t v);

    // The box in scene pixels: the offset from the parent's collision corner plus that corner.
    double sceneX() const;
    double sceneY() const;

private:
    int32_t assignAndUpdate(int32_t& field, int32_t v);
};

using HitboxRef = std::shared_ptr<Hitbox>;

}  // namespace com::vennic::models::collision
