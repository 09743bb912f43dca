#pragma once
// One animation strip of a sprite: frames, durations, origin, collision shapes and image, with a
// timer shared by the actors that show it in sync.

#include <map>
#include <string>
#include <vector>

#include "kit/display/BitmapData.h"
#include "models/collision/Hitbox.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/P2FixtureDef.h"

namespace com::vennic::models::actor {

// A fixture definition that owns its shape (the physics engine's definition only points at it).
class ShapeFixtureDef : public physics2d::dynamics::P2FixtureDef {
public:
    void setShape(std::shared_ptr<const physics2d::collision::shapes::P2Shape> s) {
        ownedShape = std::move(s);
        shape = ownedShape.get();
    }
    std::shared_ptr<const physics2d::collision::shapes::P2Shape> ownedShape;

    // The definition a value gives by name: the one of `own` that the value stands for, else a
    // new one with the value's settings and a copy of its shape (a definition made by name does
    // not own its shape, and may not be of this kind at all). None for a value that is no fixture
    // definition.
    static std::shared_ptr<ShapeFixtureDef> fromValue(
        const rt::Value& v, const std::vector<std::shared_ptr<ShapeFixtureDef>>& own);
};

class Animation : public rt::Object {
    RT_CLASS(Animation)
public:
    using FixtureDefRef = std::shared_ptr<ShapeFixtureDef>;

    Animation(int32_t animID, std::string animName, int32_t parentID,
              std::map<int32_t, collision::HitboxRef> simpleShapes,
              std::map<int32_t, FixtureDefRef> physicsShapes, bool looping, bool sync,
              int32_t imgWidth, int32_t imgHeight, double originX, double originY,
              std::vector<int32_t> durations, int32_t frameCount, int32_t framesAcross,
              int32_t framesDown, int32_t atlasID);

    int32_t animID;
    std::string animName;
    int32_t parentID;
    std::map<int32_t, collision::HitboxRef> simpleShapes;
    std::map<int32_t, FixtureDefRef> physicsShapes;
    bool looping;
    bool sync;
    std::vector<int32_t> durations;
    std::shared_ptr<kit::BitmapData> imgData;
    int32_t imgWidth;
    int32_t imgHeight;
    int32_t frameCount;
    int32_t framesAcross;
    int32_t framesDown;
    double originX;
    double originY;
    double sharedTimer = 0;
    int32_t sharedFrameIndex = 0;

    // Makes the record and, when it loops with more than one frame, enters it in allAnimations.
    static std::shared_ptr<Animation> create(int32_t animID, std::string animName, int32_t parentID,
                                             std::map<int32_t, collision::HitboxRef> simpleShapes,
                                             std::map<int32_t, FixtureDefRef> physicsShapes,
                                             bool looping, bool sync, int32_t imgWidth,
                                             int32_t imgHeight, double originX, double originY,
                                             std::vector<int32_t> durations, int32_t frameCount,
                                             int32_t framesAcross, int32_t framesDown,
                                             int32_t atlasID);

    // The fixture definitions by name: read as they are, written through
    // ShapeFixtureDef::fromValue.
    rt::Value physicsShapesValue() const;
    void setPhysicsShapes(const rt::Value& map);

    // Every looping record with more than one frame.
    static std::vector<std::shared_ptr<Animation>> allAnimations;

    virtual void loadGraphics();
    virtual void unloadGraphics();

    // Advances the shared timer by elapsed ms and the shared frame by at most one, strictly past
    // the frame's duration; a record that does not loop stays on its last frame.
    void update(double elapsedTime);
    // Advances every record of allAnimations once.
    static void updateAll(double elapsedTime);

    // The durations list as a shared reference that keeps this record alive (no copy).
    std::shared_ptr<const std::vector<int32_t>> sharedDurations() {
        return std::shared_ptr<const std::vector<int32_t>>(shared_from_this(), &durations);
    }

private:
    std::string assetKey() const;
};

using AnimationRef = std::shared_ptr<Animation>;

}  // namespace com::vennic::models::actor
