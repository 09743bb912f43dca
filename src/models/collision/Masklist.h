#pragma once
// Several masks acting as one: an animation's simple collision boxes. The list's own box covers
// its hitboxes; a mask whose group is -1000 takes the parent actor's group when it is added or
// tested.

#include <vector>

#include "models/collision/Hitbox.h"

namespace com::vennic::models::collision {

class Masklist : public Hitbox {
    RT_CLASS(Masklist)
public:
    Masklist(const std::vector<MaskRef>& masks, Actor* parent);

    std::vector<MaskRef> _masks;
    std::vector<MaskRef> _temp;
    int32_t _count = 0;
    int32_t get_count() const { return _count; }

    virtual MaskRef add(const MaskRef& mask);
    virtual MaskRef remove(const MaskRef& mask);
    virtual void removeAt(int32_t index = 0);
    virtual void removeAll();
    // The mask at index modulo the count; none for an empty list.
    virtual MaskRef getMask(int32_t index = 0) const;

    bool collide(Mask& other) override;
    bool collideMasklist(Masklist& other) override;
    void assignTo(Actor* parent) override;
    // Recomputes the box covering the hitboxes (an empty list gets (100000, 100000) and a size of
    // -100000 x -100000), then tells a holding list.
    void update() override;

private:
    void resolveGroup(Mask& m) const;
};

using MasklistRef = std::shared_ptr<Masklist>;

}  // namespace com::vennic::models::collision
