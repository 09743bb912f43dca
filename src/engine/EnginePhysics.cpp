// The engine's side of the physics seam: the scene's world, its debug drawing and its teardown,
// terrain, the screen box that activates bodies, and the world's sleeping switches.

#include <cmath>

#include "engine/Engine.h"
#include "kit/display/Graphics.h"
#include "kit/display/Sprite.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Group.h"
#include "models/scene/Wireframe.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2DrawTarget.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "rt/Conv.h"
#include "utils/Utils.h"

namespace com::vennic {

namespace {

// The physics debug drawer draws into the debug layer's vector graphics.
class DebugLayerTarget : public physics2d::dynamics::P2DrawTarget {
public:
    explicit DebugLayerTarget(std::shared_ptr<kit::Sprite> layer) : layer_(std::move(layer)) {}
    void clear() override { layer_->graphics->clear(); }
    void lineStyle(double thickness, int color, double alpha) override {
        layer_->graphics->lineStyle(thickness, color, alpha);
    }
    void moveTo(double x, double y) override { layer_->graphics->moveTo(x, y); }
    void lineTo(double x, double y) override { layer_->graphics->lineTo(x, y); }
    void beginFill(int color, double alpha) override { layer_->graphics->beginFill(color, alpha); }
    void endFill() override { layer_->graphics->endFill(); }
    void drawCircle(double x, double y, double radius) override {
        layer_->graphics->drawCircle(x, y, radius);
    }

private:
    std::shared_ptr<kit::Sprite> layer_;
};

// The world holds its debug drawer by plain pointer: the drawer of the current scene lives here
// until the next scene's world replaces it.
struct DebugDrawing {
    std::unique_ptr<DebugLayerTarget> target;
    std::unique_ptr<physics2d::dynamics::P2DebugDraw> drawer;
};
DebugDrawing& debugDrawing() {
    static DebugDrawing d;
    return d;
}

}  // namespace

void Engine::initPhysics() {
    using physics2d::common::math::P2Vec2;
    using physics2d::dynamics::P2DebugDraw;
    using physics2d::dynamics::P2World;
    world = std::make_shared<P2World>(P2Vec2(scene->gravityX, scene->gravityY), false);
    world->setContinuousPhysics(false);
    world->setWarmStarting(true);
    physics2d::collision::P2AABB bounds;
    bounds.lowerBound = P2Vec2(0, 0);
    bounds.upperBound = P2Vec2(screenWidth / physicsScale, screenHeight / physicsScale);
    world->setScreenBounds(bounds);
    // The world filters contacts by the game's collision matrix.
    physics2d::dynamics::P2ContactFilter::setCollisionMap(models::GameModel::collisionMap);
    auto& debug = debugDrawing();
    auto drawer = std::make_unique<P2DebugDraw>();
    auto target = std::make_unique<DebugLayerTarget>(debugLayer);
    drawer->setSprite(target.get());
    drawer->setLineThickness(3);
    drawer->setDrawScale(SCALE * 10);
    drawer->setFillAlpha(0);
    drawer->setFlags(P2DebugDraw::e_shapeBit | P2DebugDraw::e_jointBit);
    world->setDebugDraw(drawer.get());
    debug.drawer = std::move(drawer);
    debug.target = std::move(target);
}

void Engine::tearDownWorld() {
    if (!world) return;
    for (auto* joint = world->getJointList(); joint;) {
        auto* next = joint->getNext();
        world->destroyJoint(joint);
        joint = next;
    }
    for (auto* body = world->getBodyList(); body;) {
        auto* next = body->getNext();
        // The owner lets go of the body first, so that destroying the actor later cannot reach it
        // again.
        if (auto* owner = dynamic_cast<models::Actor*>(body->getUserData())) owner->body = nullptr;
        world->destroyBody(body);
        body = next;
    }
}

void Engine::loadTerrain() {
    if (NO_PHYSICS) return;
    // Each terrain outline becomes an invisible stationary actor of the terrain group, outside the
    // actor tables.
    for (const auto& wire : scene->wireframes) {
        if (!wire) continue;
        std::vector<std::shared_ptr<const physics2d::collision::shapes::P2Shape>> edges(
            wire->shape.begin(), wire->shape.end());
        auto terrain = std::make_shared<models::Actor>(
            this, utils::Utils::INTEGER_MAX, models::GameModel::TERRAIN_ID, wire->x, wire->y,
            getTopLayer(), rt::truncToInt(wire->width), rt::truncToInt(wire->height), nullptr,
            rt::StrMap::make(), nullptr, nullptr, false, true, false, false,
            models::ActorShape{std::move(edges)}, -1);
        terrain->name = "Terrain";
        terrain->typeID = -1;
        terrain->visible = false;
        if (auto group = getGroup(models::GameModel::TERRAIN_ID))
            group->addChild(rt::Value(terrain));
    }
}

void Engine::setScreenBounds() {
    // The view widened by the paddings, in physics units; the world reads it at its next step.
    // The sizes add up as doubles: paddings written by name may be anywhere in the integer range.
    physics2d::collision::P2AABB box;
    box.lowerBound.x = (std::fabs(cameraX / SCALE) - paddingLeft) / physicsScale;
    box.lowerBound.y = (std::fabs(cameraY / SCALE) - paddingTop) / physicsScale;
    box.upperBound.x =
        box.lowerBound.x +
        (static_cast<double>(screenWidth) + paddingRight + paddingLeft) / physicsScale;
    box.upperBound.y =
        box.lowerBound.y +
        (static_cast<double>(screenHeight) + paddingBottom + paddingTop) / physicsScale;
    world->setScreenBounds(box);
}

void Engine::enableGlobalSleeping() {
    if (world) world->setAllowSleep(true);
}

void Engine::disableGlobalSleeping() {
    if (world) world->setAllowSleep(false);
}

}  // namespace com::vennic
