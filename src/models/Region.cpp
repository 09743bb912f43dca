/*
 * Implements the region actor. The constructor builds either a physics body, whose first shape
 * comes from Actor and whose other shapes become sensor fixtures, or a non-solid hitbox sized from
 * the simple bounds. Contacts or moving actors call addActor and removeActor, which keep
 * containedActors and members_ in step and queue each change in justAdded or justRemoved.
 * innerUpdate drops actors that are gone or no longer overlap, then hands the queued enters and
 * exits to the listener lists. measureShapes, quietBody and replaceFixtures are static so that
 * other actors can run them on their own bodies.
 */
#include "models/Region.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "models/GameModel.h"
#include "models/collision/Hitbox.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2FixtureDef.h"

namespace com::vennic::models {

using physics2d::collision::P2AABB;
using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Transform;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2FixtureDef;

namespace {
// Null for an empty list, so callers need only one test.
Region::ShapeRef firstOf(const Region::ShapeList& shapes) {
    return shapes.empty() ? nullptr : shapes.front();
}
// The absolute side, rounded half up to a whole pixel: a width of -12.4 gives floor(12.4 + 0.5) =
// 12, and 12.5 gives 13. Null bounds give 0.
double simpleSize(const kit::RectangleRef& bounds, bool wide) {
    if (!bounds) return 0;
    return std::floor(std::abs(wide ? bounds->width : bounds->height) + 0.5);
}
}  // namespace

// Only the first shape goes to Actor; measureShapes adds the rest as fixtures. Without physics the
// size passed to Actor comes from the bounds. With physics it is 1, and the real size is measured
// below.
Region::Region(Engine* eng, double x, double y, const ShapeList& shapes, kit::RectangleRef bounds)
    : Actor(eng, UNSET_ID, GameModel::REGION_ID, x, y, eng ? eng->getTopLayer() : 0,
            Engine::NO_PHYSICS ? simpleSize(bounds, true) : 1.0,
            Engine::NO_PHYSICS ? simpleSize(bounds, false) : 1.0, nullptr, nullptr, nullptr,
            nullptr, true, false, false, false,
            Engine::NO_PHYSICS || shapes.empty()
                ? ActorShape{}
                : ActorShape{std::shared_ptr<const P2Shape>(shapes[0])},
            0, Engine::NO_PHYSICS) {
    alwaysSimulate = true;
    isRegion = true;
    isTerrainRegion = false;
    solid = false;
    name = "Region";
    simpleBounds = bounds;
    // Keeps the first shape, or null when the list is empty.
    copy = firstOf(shapes);
    containedActors = rt::IntMap::make();
    whenActorEntersListeners = rt::List::make();
    whenActorExitsListeners = rt::List::make();
    // Physics mode. If measureShapes fails because the first shape is neither a circle nor a
    // polygon, every width and height stays 0.
    if (body && physicsMode == 0) {
        quietBody(*this);
        double w = 0, h = 0;
        if (measureShapes(*this, shapes, true, GameModel::INHERIT_ID, isCircle, w, h)) {
            regionWidth = originalWidth = cacheWidth = w;
            regionHeight = originalHeight = cacheHeight = h;
        }
    } else {
        // The simple mode collides through a non-solid hitbox of the bounds in the region group.
        regionWidth = originalWidth = cacheWidth = simpleSize(bounds, true);
        regionHeight = originalHeight = cacheHeight = simpleSize(bounds, false);
        HITBOX = std::make_shared<collision::Hitbox>(static_cast<int32_t>(cacheWidth),
                                                     static_cast<int32_t>(cacheHeight), 0, 0, false,
                                                     GameModel::REGION_ID);
        set_shape(HITBOX);
        // Moves the hitbox half its size up and to the left: a 40 x 20 region gets the offset
        // (-20, -10).
        currOffset->setTo(-cacheWidth * 0.5, -cacheHeight * 0.5);
        // The constructor's x and y are in physics units, so they are scaled back before
        // resetReal.
        resetReal(x * Engine::physicsScale, y * Engine::physicsScale);
    }
}

// Does nothing for an actor without a body.
void Region::quietBody(Actor& owner) {
    if (!owner.body) return;
    owner.body->setSleepingAllowed(true);
    owner.body->setAwake(false);
    owner.body->setIgnoreGravity(true);
}

// A circle is measured by the first shape alone, its diameter converted to pixels without
// rounding, and no further shapes become fixtures. Polygons are merged into one box in their own
// local coordinates, because the transform is the identity.
bool Region::measureShapes(Actor& owner, const ShapeList& shapes, bool sensor, int32_t fixtureGroup,
                           bool& isCircle, double& width, double& height) {
    auto first = firstOf(shapes);
    if (!first) return false;
    if (auto* circle = dynamic_cast<P2CircleShape*>(first.get())) {
        isCircle = true;
        width = height = Engine::toPixelUnits(circle->getRadius() * 2);
        return true;
    }
    if (!dynamic_cast<P2PolygonShape*>(first.get())) return false;
    isCircle = false;
    P2Transform identity;
    identity.setIdentity();
    P2AABB box, part;
    first->computeAABB(box, identity);
    for (size_t i = 0; i < shapes.size(); ++i) {
        // A null entry adds no fixture and does not widen the box.
        if (!shapes[i]) continue;
        // The first shape became a fixture with the body; it is added only once.
        if (i > 0 && owner.body) {
            P2FixtureDef fd;
            fd.shape = shapes[i].get();
            fd.isSensor = sensor;
            fd.userData = &owner;
            // Extra fixtures always get these fixed values; the fixtureGroup argument alone
            // varies.
            fd.friction = 1.0;
            fd.density = 0.1;
            fd.restitution = 0;
            fd.groupID = fixtureGroup;
            owner.body->createFixture(fd);
        }
        shapes[i]->computeAABB(part, identity);
        box.lowerBound.x = std::min(box.lowerBound.x, part.lowerBound.x);
        box.lowerBound.y = std::min(box.lowerBound.y, part.lowerBound.y);
        box.upperBound.x = std::max(box.upperBound.x, part.upperBound.x);
        box.upperBound.y = std::max(box.upperBound.y, part.upperBound.y);
    }
    // abs makes the span independent of bound order. A box from x -0.5 to 1.5 spans 2 physics
    // units, which are then converted and rounded half up.
    width = std::floor(Engine::toPixelUnits(std::abs(box.lowerBound.x - box.upperBound.x)) + 0.5);
    height = std::floor(Engine::toPixelUnits(std::abs(box.lowerBound.y - box.upperBound.y)) + 0.5);
    return true;
}

// With circle set, only w counts, as the diameter, so the radius is w / 2. The new shape is built
// before the old fixtures go.
bool Region::replaceFixtures(Actor& owner, bool circle, double w, double h, bool sensor,
                             int32_t group, double friction, double density) {
    if (!owner.body || !owner.body->getFixtureList()) return false;
    P2PolygonShape box;
    P2CircleShape round;
    P2FixtureDef fd;
    if (circle) {
        round.setRadius(w * 0.5);
        fd.shape = &round;
    } else {
        box.setAsBox(w * 0.5, h * 0.5);
        fd.shape = &box;
    }
    fd.isSensor = sensor;
    fd.userData = &owner;
    fd.groupID = group;
    fd.friction = friction;
    fd.density = density;
    while (owner.body->getFixtureList()) owner.body->DestroyFixture(owner.body->getFixtureList());
    owner.body->createFixture(fd);
    return true;
}

// Membership is by actor ID alone.
bool Region::containsActor(const ActorRef& a) const {
    return a && containedActors && containedActors->has(a->ID);
}

// Ignores null actors, actors with ID -1 and actors already inside. If the actor left earlier in
// the same step, its queued exit is dropped and no enter is queued, so listeners see nothing of
// that leave and return.
void Region::addActor(const ActorRef& a) {
    if (!a || a->ID == -1 || !containedActors || containedActors->has(a->ID)) return;
    containedActors->set(a->ID, a->ID);
    members_.set(a->ID, a);
    auto it = std::find(justRemoved.begin(), justRemoved.end(), a);
    if (it != justRemoved.end())
        justRemoved.erase(it);
    else
        justAdded.push_back(a);
}

// Nothing happens for an actor already queued to leave. The reverse case is not undone: an actor
// that enters and then leaves in one step is in both queues, so listeners get the enter and then
// the exit.
void Region::removeActor(const ActorRef& a) {
    if (!a || a->ID == -1 || !containedActors) return;
    if (std::find(justRemoved.begin(), justRemoved.end(), a) != justRemoved.end()) return;
    // An actor that is not inside cannot leave.
    if (!containedActors->has(a->ID)) return;
    containedActors->remove(a->ID);
    members_.remove(a->ID);
    justRemoved.push_back(a);
}

// Owners that are not actors are ignored. shared_from_this needs the actor to be held by a
// shared_ptr.
void Region::addActor(physics2d::dynamics::P2ContactOwner* owner) {
    if (auto* a = dynamic_cast<Actor*>(owner))
        addActor(std::static_pointer_cast<Actor>(a->shared_from_this()));
}

void Region::removeActor(physics2d::dynamics::P2ContactOwner* owner) {
    if (auto* a = dynamic_cast<Actor*>(owner))
        removeActor(std::static_pointer_cast<Actor>(a->shared_from_this()));
}

// Only the simple mode checks membership here. In physics mode the contact listener calls addActor
// and removeActor.
void Region::innerUpdate(double, bool) {
    clearCollisionInfoList();
    if (physicsMode != 0 && containedActors && engine) {
        for (int32_t id : containedActors->keys()) {
            ActorRef a = engine->getActor(id);
            if (!a) {
                // The actor left the scene (removed or recycled) while inside: it leaves once.
                if (auto* w = members_.find(id)) a = w->lock();
                if (a) {
                    removeActor(a);
                } else {
                    containedActors->remove(id);
                    members_.remove(id);
                }
                continue;
            }
            // The overlap test runs only when both hitboxes exist. An actor without one stays
            // inside until it leaves the scene.
            if (HITBOX && a->HITBOX && !HITBOX->collide(*a->HITBOX)) removeActor(a);
        }
    }
    // Both queues are emptied from the back: if A and then B enter and C leaves, the listeners
    // hear B, then A, then C.
    while (!justAdded.empty()) {
        ActorRef a = std::move(justAdded.back());
        justAdded.pop_back();
        rt::callListeners(whenActorEntersListeners, a);
    }
    while (!justRemoved.empty()) {
        ActorRef a = std::move(justRemoved.back());
        justRemoved.pop_back();
        rt::callListeners(whenActorExitsListeners, a);
    }
    updateMouseState();
}

bool Region::isMouseOver() {
    // Turns the screen mouse into scene coordinates. For example, mouse 300, camera 100 and SCALE
    // 2 give 100. The test is half-open, so the right and bottom edges are outside.
    double mx = (Input::mouseX - Engine::cameraX) / Engine::SCALE;
    double my = (Input::mouseY - Engine::cameraY) / Engine::SCALE;
    double x = getX(), y = getY();
    return x <= mx && mx < x + regionWidth && y <= my && my < y + regionHeight;
}

// Takes the top-left corner and adds half the region size: corner (10, 20) with size 40 x 30 calls
// setX(30) and setY(35).
void Region::setLocation(double x, double y) {
    setX(x + regionWidth * 0.5);
    setY(y + regionHeight * 0.5);
}

// Uses the actor's realX and realY plus half of its cached size, the same corner-to-centre shift
// as setLocation.
void Region::follow(const ActorRef& a) {
    if (!a) return;
    setX(a->realX + a->cacheWidth * 0.5);
    setY(a->realY + a->cacheHeight * 0.5);
}

// The simple mode rounds the absolute size half up: -15.6 becomes 16. Physics mode turns every
// fixture into a single sensor box or circle (friction 0.2, density 0), so a multi-shape region
// becomes one shape.
void Region::setRegionSize(double w, double h) {
    double oldW = regionWidth, oldH = regionHeight;
    if (physicsMode != 0) {
        // The simple mode resizes its hitbox and keeps its top-left corner (realX, realY).
        auto* box = dynamic_cast<collision::Hitbox*>(HITBOX.get());
        // A region whose hitbox is not a collision::Hitbox keeps its size.
        if (!box) return;
        regionWidth = cacheWidth = std::floor(std::abs(w) + 0.5);
        regionHeight = cacheHeight = std::floor(std::abs(h) + 0.5);
        box->set_width(static_cast<int32_t>(cacheWidth));
        box->set_height(static_cast<int32_t>(cacheHeight));
        currOffset->setTo(-cacheWidth * 0.5, -cacheHeight * 0.5);
        // Applies the new offset at the unchanged real position.
        resetReal(realX, realY);
        return;
    }
    double W = Engine::toPhysicalUnits(w), H = Engine::toPhysicalUnits(h);
    if (replaceFixtures(*this, isCircle, W, H, true, GameModel::INHERIT_ID, 0.2, 0)) {
        regionWidth = cacheWidth = Engine::toPixelUnits(W);
        // A circle's height is set to its width.
        regionHeight = cacheHeight = Engine::toPixelUnits(isCircle ? W : H);
    }
    // Runs even when replaceFixtures fails; the size change is then 0.
    setLocation(getX() + (regionWidth - oldW) * 0.5, getY() + (regionHeight - oldH) * 0.5);
}

void Region::destroy() {
    // The body's contacts end first (the actors inside leave once); then nothing is left to
    // deliver and no actor is held.
    Actor::destroy();
    // Queued events are dropped, so no listener hears about an actor after destroy.
    justAdded.clear();
    justRemoved.clear();
    members_.clear();
    if (containedActors) containedActors->clear();
}

namespace {
// Gives the runtime a read-only copy of the queue.
rt::Value justAddedOf(Region& r) {
    return rt::Conv<std::vector<ActorRef>>::to(r.justAdded);
}
rt::Value justRemovedOf(Region& r) {
    return rt::Conv<std::vector<ActorRef>>::to(r.justRemoved);
}
}  // namespace

// Registers the fields and methods under the runtime name. The static_casts pick the ActorRef
// overloads of addActor and removeActor, since the contact-listener overloads share the name.
RT_DEFINE_CLASS(Region, "com.vennic.models.Region", Actor) {
    c.field("isCircle", &Region::isCircle);
    c.field("containedActors", &Region::containedActors);
    c.field("copy", &Region::copy);
    c.field("simpleBounds", &Region::simpleBounds);
    c.field("regionWidth", &Region::regionWidth);
    c.field("regionHeight", &Region::regionHeight);
    c.field("originalWidth", &Region::originalWidth);
    c.field("originalHeight", &Region::originalHeight);
    c.field("whenActorEntersListeners", &Region::whenActorEntersListeners);
    c.field("whenActorExitsListeners", &Region::whenActorExitsListeners);
    c.method("containsActor", &Region::containsActor);
    c.method("getContainedActors", &Region::getContainedActors);
    // The events queued for this step's innerUpdate, which addActor and removeActor keep in step
    // with containedActors: read-only by name.
    c.field("justAdded", &justAddedOf, nullptr);
    c.field("justRemoved", &justRemovedOf, nullptr);
    c.method("addActor", static_cast<void (Region::*)(const ActorRef&)>(&Region::addActor));
    c.method("removeActor", static_cast<void (Region::*)(const ActorRef&)>(&Region::removeActor));
    c.method("resetSize", &Region::resetSize);
    c.method("setRegionDiameter", &Region::setRegionDiameter);
    c.method("setRegionSize", &Region::setRegionSize);
}

}  // namespace com::vennic::models
