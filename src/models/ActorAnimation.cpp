// Actor animations: adding them, switching between them, and reading and setting the frame.

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "graphics/SheetAnimation.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "models/Actor.h"
#include "models/ActorInternal.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "physics2d/dynamics/P2Body.h"
#include "rt/Conv.h"

namespace com::vennic::models {

using physics2d::common::math::P2Vec2;

// ---- animations ------------------------------------------------------------------------------

void Actor::addAnim(int32_t animID, const std::string& animName,
                    const std::shared_ptr<kit::BitmapData>& imgData, int32_t frameCount,
                    int32_t framesAcross, int32_t framesDown, double ox, double oy,
                    std::shared_ptr<const std::vector<int32_t>> durations, bool looping,
                    const std::map<int32_t, collision::HitboxRef>* simpleShapes,
                    const std::map<int32_t, FixtureDefRef>* physicsShapes) {
    // In physics mode 0 the fixture definitions are stored by animation name, and switchAnimation
    // later rebuilds the body from them. Any other mode builds a Masklist instead. If
    // physicsShapes is null, an existing entry for this name is kept. If it is given, the old list
    // is cleared first, so adding an animation again replaces its shapes instead of appending to
    // them. The list takes the map's ascending shape-id order.
    if (physicsMode == 0) {
        if (physicsShapes) {
            auto& list = shapeMap[animName];
            list.clear();
            for (const auto& [sid, d] : *physicsShapes) list.push_back(d);
        }
    } else {
        // Only mode 1 fills the list, from clones of the non-null hitboxes. Any other nonzero mode
        // still stores a Masklist, but it is empty.
        std::vector<MaskRef> list;
        if (physicsMode == 1 && simpleShapes) {
            for (const auto& [sid, h] : *simpleShapes) {
                if (!h) continue;
                // Each actor collides through its own copy of the strip's boxes.
                auto copy = h->clone();
                copy->assignTo(this);
                list.push_back(copy);
            }
        }
        maskMap[animName] = std::make_shared<collision::Masklist>(list, this);
    }

    AnimationRef display;
    // A missing image, or one with zero width or height, goes to the blank branch below.
    if (imgData && imgData->width() > 0 && imgData->height() > 0) {
        auto sheet = std::make_shared<kit::Tilesheet>(imgData);
        // Frames are cut row by row. For example, a 96x64 image with 3 across and 2 down gives fw
        // 32 and fh 32, and frame 4 lands at column 4%3=1, row floor(4/3)=1, which is rect (32,
        // 32, 32, 32). Counts below 1 are clamped to 1 so the divisions cannot be by zero, and
        // integer division drops any leftover pixels.
        int32_t across = std::max(1, framesAcross), down = std::max(1, framesDown);
        int32_t fw = imgData->width() / across, fh = imgData->height() / down;
        for (int32_t i = 0; i < frameCount; ++i)
            sheet->addTileRect(kit::Rectangle(
                (i % across) * fw, std::floor(static_cast<double>(i) / across) * fh, fw, fh));
        // A sprite animation is passed as the model only if it has the same ID and is flagged
        // sync; otherwise the model is nullptr.
        std::shared_ptr<actor::Animation> model;
        if (sprite) {
            auto it = sprite->animations.find(animID);
            if (it != sprite->animations.end() && it->second && it->second->sync)
                model = it->second;
        }
        display = std::make_shared<graphics::SheetAnimation>(sheet, std::move(durations), fw, fh,
                                                             looping, model);
        // framesAcross is stored as given, not as the clamped value.
        display->framesAcross = framesAcross;
    } else {
        // Without a usable image, the actor still gets a 16x16, single-frame, non-looping
        // animation with a very long duration, so switchAnimation has something to size from.
        auto blank = std::make_shared<kit::BitmapData>(16, 16, true, 0);
        auto sheet = std::make_shared<kit::Tilesheet>(blank);
        sheet->addTileRect(kit::Rectangle(0, 0, 16, 16));
        display = std::make_shared<graphics::SheetAnimation>(
            sheet, std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{1000000}), 16,
            16, false, nullptr);
        display->framesAcross = 1;
    }
    // Reusing a name replaces the entry. If it is the current animation, the new one is not shown
    // until the actor switches away and back, because switchAnimation ignores the name it already
    // has.
    animationMap[animName] = display;
    originMap[animName] = P2Vec2(ox, oy);
}

// Only the display is registered, with no origin or shapes, so switchAnimation uses origin (0, 0)
// for it.
void Actor::addAnimation(const std::string& animName, const AnimationRef& animation) {
    animationMap[animName] = animation;
}

void Actor::switchToDefaultAnimation() {
    if (!sprite || sprite->animations.empty()) return;
    auto it = sprite->animations.find(sprite->defaultAnimation);
    // If the default ID is missing or its entry is null, the first entry of the sprite's animation
    // map is used.
    if (it == sprite->animations.end() || !it->second) it = sprite->animations.begin();
    if (!it->second) return;
    defaultAnim = it->second->animName;
    switchAnimation(defaultAnim);
    // switchAnimation returns early when the name is already current and then does not reset, so
    // frame 0 is set here as well.
    setCurrentFrame(0);
}

bool Actor::isAnimationPlaying() const {
    // With no current animation, the actor counts as playing.
    return currAnimation ? !currAnimation->isFinished() : true;
}

int32_t Actor::getCurrentFrame() const {
    return currAnimation ? currAnimation->getCurrentFrame() : 0;
}

int32_t Actor::getNumFrames() const {
    return currAnimation ? currAnimation->getNumFrames() : 0;
}

void Actor::setCurrentFrame(int32_t frame) {
    if (currAnimation) currAnimation->setFrame(frame);
}

void Actor::switchAnimation(const std::string& animName) {
    // Switching to the current name does nothing and does not restart the animation.
    if (animName == currAnimationName) return;
    auto it = animationMap.find(animName);
    // An unknown name or a null entry leaves the old animation attached.
    if (it == animationMap.end() || !it->second) return;
    if (currAnimation) removeChild(currAnimation);

    const std::vector<FixtureDefRef>* newDefs = nullptr;
    bool differ = false;
    if (body && physicsMode == 0) {
        // The old shapes are looked up before currAnimationName is overwritten below.
        auto o = shapeMap.find(currAnimationName);
        auto n = shapeMap.find(animName);
        newDefs = n == shapeMap.end() ? nullptr : &n->second;
        differ = shapesDiffer(o == shapeMap.end() ? nullptr : &o->second, newDefs);
    }
    currAnimationName = animName;
    currAnimation = it->second;
    addChild(currAnimation);
    P2Vec2 origin = originMap.count(animName) ? originMap[animName] : P2Vec2();
    if (physicsMode == 0) updateTweenProperties();
    double scale = Engine::SCALE;
    double dw = currAnimation->kit::Sprite::getWidth(),
           dh = currAnimation->kit::Sprite::getHeight();
    // This gives the frame's centre relative to the origin in unscaled units. For example, dw 64
    // with SCALE 2 and origin.x 10 gives 64/2*0.5-10 = 6.
    double cx = dw / scale * 0.5 - origin.x;
    double cy = dh / scale * 0.5 - origin.y;
    // An animation without shape definitions leaves the body's fixtures as they are.
    if (body && differ && physicsMode == 0 && newDefs)
        rebuildFixtures(*newDefs, origin, cx, cy);
    else if (physicsMode == 1) {
        auto m = maskMap.find(animName);
        if (m != maskMap.end() && m->second) {
            set_shape(m->second);
            HITBOX = _mask;
        }
    }
    // framePoint and getPhysicsWidth read these unscaled sizes.
    cacheWidth = dw / scale;
    cacheHeight = dh / scale;
    if (body) body->size = P2Vec2(toPhysical(cacheWidth), toPhysical(cacheHeight));
    if (physicsMode == 0 && body) {
        // In mode 0 the position is read again after the fixtures may have changed.
        realX = getX(false);
        realY = getY(false);
    }
    // The origin is truncated to whole pixels here, while the fractional origin was already used
    // for the offsets above.
    setOriginPoint(rt::truncToInt(origin.x), rt::truncToInt(origin.y));
    updateMatrix = true;
    // Resetting last makes each switch start the new animation from its beginning.
    currAnimation->reset();
}

}  // namespace com::vennic::models
