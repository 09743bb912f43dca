// Actor physics body: building it and its fixtures, scaling it, its motion and mass properties,
// and the shape maps and shape-taking builders in the forms scripts give and read them.

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "kit/display/BitmapData.h"
#include "models/Actor.h"
#include "models/ActorInternal.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "rt/Conv.h"
#include "rt/List.h"
#include "rt/Map.h"
#include "rt/Trace.h"
#include "utils/Utils.h"

namespace com::vennic::models {

using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;
using physics2d::dynamics::P2BodyDef;
using physics2d::dynamics::P2FixtureDef;
using utils::Utils;

// ---- physics body ----------------------------------------------------------------------------

void Actor::initFromBody(const BodyDefRef& def) {
    // Without an engine or a world the call does nothing and the body stays as it was. userData
    // points back to this actor.
    if (!def || !engine || !engine->world) return;
    def->allowSleep = false;
    def->userData = this;
    bodyDef = def;
    body = engine->world->createBody(*def);
}

void Actor::initBody(int32_t gid, bool isSensor, bool isStationary, bool isKinematic,
                     bool canRotate, const ActorShape& shape) {
    if (!engine || !engine->world) return;
    auto def = std::make_shared<P2BodyDef>();
    def->groupID = gid;
    def->position = P2Vec2(toPhysical(x), toPhysical(y));
    def->angle = 0;
    def->fixedRotation = !canRotate;
    def->allowSleep = false;
    // If both flags are set, stationary wins over kinematic.
    def->type = isStationary  ? P2Body::p2_staticBody
                : isKinematic ? P2Body::p2_kinematicBody
                              : P2Body::p2_dynamicBody;
    def->userData = this;
    body = engine->world->createBody(*def);
    // Fixtures get friction 1, density 0.1 and restitution 0. fd.shape points at s only for the
    // duration of createFixture.
    auto addFixture = [&](const P2Shape& s, bool sensor, int32_t fixtureGroup) {
        P2FixtureDef fd;
        fd.shape = &s;
        fd.friction = 1.0;
        fd.density = 0.1;
        fd.restitution = 0;
        fd.isSensor = sensor;
        fd.groupID = fixtureGroup;
        fd.userData = this;
        body->createFixture(fd);
    };
    // A list of shapes makes non-sensor fixtures in TERRAIN_ID and ignores isSensor. A single
    // shape uses isSensor and INHERIT_ID. Null shapes are skipped, so the body can end up with no
    // fixtures.
    if (auto* list = std::get_if<std::vector<std::shared_ptr<const P2Shape>>>(&shape)) {
        for (const auto& s : *list)
            if (s) addFixture(*s, false, GameModel::TERRAIN_ID);
    } else if (auto* one = std::get_if<std::shared_ptr<const P2Shape>>(&shape)) {
        if (*one) addFixture(**one, isSensor, GameModel::INHERIT_ID);
    }
    bodyDef = def;
}

std::shared_ptr<P2Shape> Actor::createBox(double width, double height) {
    auto box = std::make_shared<P2PolygonShape>();
    // setAsBox takes half extents, so a width of 32 gives a half width of 16 pixels, converted
    // with toPhysical.
    box->setAsBox(toPhysical(width * 0.5), toPhysical(height * 0.5));
    return box;
}

bool Actor::shapesDiffer(const std::vector<FixtureDefRef>* oldDefs,
                         const std::vector<FixtureDefRef>* newDefs) {
    // A missing list on either side counts as different. Lists of more than one definition always
    // count as different, with no per-element check. Two empty lists count as the same.
    if (!oldDefs || !newDefs) return true;
    if (oldDefs->size() != newDefs->size() || oldDefs->size() > 1) return true;
    if (oldDefs->empty()) return false;
    const auto& a = oldDefs->front();
    const auto& b = newDefs->front();
    if (!a || !b) return true;
    if (a->isSensor != b->isSensor || a->groupID != b->groupID) return true;
    const P2Shape* sa = a->shape;
    const P2Shape* sb = b->shape;
    // Two null shapes match; exactly one null shape differs.
    if (!sa || !sb) return sa != sb;
    if (sa->getType() != sb->getType()) return true;
    if (auto* pa = dynamic_cast<const P2PolygonShape*>(sa)) {
        // The types already matched, so sb is taken as the same class as sa.
        auto* pb = static_cast<const P2PolygonShape*>(sb);
        if (pa->getVertexCount() != pb->getVertexCount()) return true;
        const auto& va = pa->getVertices();
        const auto& vb = pb->getVertices();
        // Vertices are compared exactly and in order, so the same polygon starting from another
        // corner counts as different.
        for (int i = 0; i < pa->getVertexCount(); ++i)
            if (va[i].x != vb[i].x || va[i].y != vb[i].y) return true;
        return false;
    }
    if (auto* ca = dynamic_cast<const P2CircleShape*>(sa)) {
        auto* cb = static_cast<const P2CircleShape*>(sb);
        const P2Vec2& pa = ca->getLocalPosition();
        const P2Vec2& pb = cb->getLocalPosition();
        return ca->getRadius() != cb->getRadius() || pa.x != pb.x || pa.y != pb.y;
    }
    // Any other shape type with a matching type and matching sensor and group counts as unchanged.
    return false;
}

void Actor::rebuildFixtures(const std::vector<FixtureDefRef>& defs, const P2Vec2& origin, double cx,
                            double cy) {
    // The regions the body touches get the actor back once the new fixtures are in place.
    std::vector<Region*> touched;
    // The regions in contact are collected before the contacts are ended below, because after that
    // the contact list no longer shows them.
    for (auto* edge = body->getContactList(); edge; edge = edge->next) {
        if (!edge->other) continue;
        if (auto* r = dynamic_cast<Region*>(edge->other->getUserData()))
            if (std::find(touched.begin(), touched.end(), r) == touched.end()) touched.push_back(r);
    }
    // Contacts are ended and the collision tables reset before the old fixtures are destroyed.
    if (auto* world = body->getWorld()) world->endContacts(body);
    resetCollisionTables();
    while (body->getFixtureList()) body->DestroyFixture(body->getFixtureList());
    // Every new shape is shifted by the centre offset, and the body's origin is set to the negated
    // animation origin.
    const P2Vec2 offset(toPhysical(cx), toPhysical(cy));
    body->origin = P2Vec2(toPhysical(-origin.x), toPhysical(-origin.y));
    for (const auto& d : defs) {
        if (!d || !d->shape) continue;
        P2FixtureDef fd;
        // Friction and bounciness come from bodyDef only when its friction is below
        // NUMBER_MAX_VALUE; otherwise the fixture-def defaults stay.
        if (bodyDef && bodyDef->friction < Utils::NUMBER_MAX_VALUE) {
            fd.friction = bodyDef->friction;
            fd.restitution = bodyDef->bounciness;
        }
        fd.density = d->density;
        fd.isSensor = d->isSensor;
        fd.groupID = d->groupID;
        fd.userData = this;
        // Polygons and circles are copied before they are shifted, so the definitions stored in
        // shapeMap keep their positions and the offset does not build up over repeated switches.
        P2PolygonShape poly;
        P2CircleShape circle;
        if (auto* p = dynamic_cast<const P2PolygonShape*>(d->shape)) {
            poly.set(*p);
            poly.translate(offset);
            fd.shape = &poly;
        } else if (auto* c = dynamic_cast<const P2CircleShape*>(d->shape)) {
            circle.set(*c);
            const P2Vec2& p = c->getLocalPosition();
            circle.setLocalPosition(P2Vec2(p.x + offset.x, p.y + offset.y));
            fd.shape = &circle;
        } else {
            // Shapes of any other type are used without the offset.
            fd.shape = d->shape;
        }
        auto* fixture = body->createFixture(fd);
        if (fixture) fixture->SetUserData(this);
    }
    // Fresh fixtures are unscaled, so bodyScale returns to 1x1. For each region, only the first
    // fixture on each side is tested for overlap, and nothing is re-added if the body got no
    // fixtures.
    if (auto* mine = body->getFixtureList()) {
        bodyScale = std::make_shared<kit::Point>(1, 1);
        for (Region* r : touched) {
            auto* theirs = r->body ? r->body->getFixtureList() : nullptr;
            if (theirs && theirs->getAABB().testOverlap(mine->getAABB())) r->addActor(self());
        }
    }
    // Mass data set by a script is applied again after the fixtures are rebuilt.
    if (md) body->setMassData(*md);
}

// ---- physics body: shapes and motion ---------------------------------------------------------

namespace {
// A point of the actor's pixel frame (origin at its top-left corner) in the body's frame.
P2Vec2 framePoint(const Actor& a, double x, double y) {
    // For example, with cacheWidth 32 and currOffset->x 2, pixel x 20 becomes 20-16-2 = 2 pixels
    // before toPhysical.
    return P2Vec2(toPhysical(x - floorInt(a.cacheWidth * 0.5) - a.currOffset->x),
                  toPhysical(y - floorInt(a.cacheHeight * 0.5) - a.currOffset->y));
}
// Whether the outline can be a polygon of the physics library: finite corners and no edge of
// zero length (a zero-sized box, a corner given twice, a NaN from a script). Traced when not.
bool polygonOutlineOk(const Actor& a, const char* op, const std::vector<P2Vec2>& corners) {
    // The last corner pairs with the first. Each corner is checked as p in its own turn, and the
    // negated test also rejects a NaN edge length.
    for (size_t i = 0; i < corners.size(); ++i) {
        const P2Vec2& p = corners[i];
        const P2Vec2& q = corners[(i + 1) % corners.size()];
        const double dx = q.x - p.x, dy = q.y - p.y;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(dx * dx + dy * dy > 0)) {
            rt::trace("Actor", __LINE__,
                      std::string(op) + ": actor " + std::to_string(a.ID) +
                          ": the shape has an edge of no length or a corner that is not a "
                          "number; no shape added");
            return false;
        }
    }
    return true;
}

// Adds a shape with density 1 and the fixture defaults; the fixture belongs to the actor.
void addShapeFixture(Actor& a, const P2Shape& shape) {
    P2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0;
    fd.userData = &a;
    // createFixture may return null; when it does not, the user data is set again on the fixture
    // itself.
    if (auto* f = a.body->createFixture(fd)) f->SetUserData(&a);
}
}  // namespace

void Actor::addRectangularShape(double x, double y, double width, double height) {
    // Outside mode 0, or without a body, the call is ignored without a trace.
    if (physicsMode != 0 || !body) return;
    P2Vec2 p = framePoint(*this, x, y);
    double w = toPhysical(width), h = toPhysical(height);
    // The corners go top-left, top-right, bottom-right, bottom-left in the pixel frame.
    const std::vector<P2Vec2> corners = {p, P2Vec2(p.x + w, p.y), P2Vec2(p.x + w, p.y + h),
                                         P2Vec2(p.x, p.y + h)};
    if (!polygonOutlineOk(*this, "addRectangularShape", corners)) return;
    P2PolygonShape box;
    box.setAsVector(corners, 4);
    addShapeFixture(*this, box);
}

void Actor::addCircularShape(double x, double y, double radius) {
    if (physicsMode != 0 || !body) return;
    P2CircleShape circle(toPhysical(radius));
    // Unlike the rectangle and polygon, the circle's centre skips framePoint. It is converted
    // straight into body coordinates, not measured from the actor's top-left corner.
    circle.setLocalPosition(P2Vec2(toPhysical(x), toPhysical(y)));
    addShapeFixture(*this, circle);
}

void Actor::addVertex(std::vector<P2Vec2>& vertices, double x, double y) {
    // Callers collect points here in the same frame as addRectangularShape, then pass the list to
    // addPolygonalShape.
    vertices.push_back(framePoint(*this, x, y));
}

void Actor::addPolygonalShape(const std::vector<P2Vec2>& vertices) {
    // Fewer than three vertices are ignored without a trace.
    if (physicsMode != 0 || !body || vertices.size() < 3) return;
    if (!polygonOutlineOk(*this, "addPolygonalShape", vertices)) return;
    P2PolygonShape poly;
    poly.setAsVector(vertices, static_cast<int>(vertices.size()));
    addShapeFixture(*this, poly);
}

physics2d::dynamics::P2Fixture* Actor::getLastCreatedFixture() const {
    // Returns the head of the body's fixture list, or null outside mode 0 or without a body.
    return physicsMode == 0 && body ? body->getFixtureList() : nullptr;
}

void Actor::scaleBody(double scaleX, double scaleY) {
    if (!body) return;
    // A zero scale would collapse the shapes for good (and a polygon of the library cannot be
    // flat); such a scale, or one that is not a number, leaves the body as it is.
    if (!(std::isfinite(scaleX) && std::isfinite(scaleY) && scaleX != 0 && scaleY != 0)) {
        rt::trace("Actor", __LINE__,
                  "scaleBody: actor " + std::to_string(ID) + ": the scale " +
                      std::to_string(scaleX) + " x " + std::to_string(scaleY) +
                      " is zero or not a number; the body keeps its size");
        return;
    }
    // bodyScale holds the scale last applied and is passed as from, with the new scale as to, so
    // scripts give absolute scales rather than factors.
    if (!bodyScale) bodyScale = std::make_shared<kit::Point>(1, 1);
    // The shapes change about the body's local centre; the body keeps its mass data.
    const P2Vec2 c = body->getLocalCenter();
    const P2Vec2 from(bodyScale->x, bodyScale->y), to(scaleX, scaleY);
    for (auto* f = body->getFixtureList(); f; f = f->getNext())
        if (P2Shape* s = f->getShape()) s->rescale(c, from, to);
    bodyScale->x = scaleX;
    bodyScale->y = scaleY;
}

double Actor::getPhysicsWidth() const {
    // This divides by Engine::physicsScale, not by the Engine::SCALE used when the cached size was
    // set.
    return cacheWidth / Engine::physicsScale;
}

double Actor::getPhysicsHeight() const {
    return cacheHeight / Engine::physicsScale;
}

namespace {
bool hasBody(const Actor& a) {
    // When this is false, the motion methods below work on the actor's own fields (xSpeed, ySpeed,
    // rSpeed, fixedRotation, ignoreGravity).
    return a.physicsMode == 0 && a.body;
}
}  // namespace

double Actor::getXVelocity() const {
    return hasBody(*this) ? body->getLinearVelocity().x : xSpeed;
}

double Actor::getYVelocity() const {
    return hasBody(*this) ? body->getLinearVelocity().y : ySpeed;
}

void Actor::setXVelocity(double v) {
    if (!hasBody(*this)) {
        xSpeed = v;
        return;
    }
    P2Vec2 vel = body->getLinearVelocity();
    vel.x = v;
    body->setLinearVelocity(vel);
    // Setting a velocity also wakes the body.
    body->setAwake(true);
}

void Actor::setYVelocity(double v) {
    if (!hasBody(*this)) {
        ySpeed = v;
        return;
    }
    P2Vec2 vel = body->getLinearVelocity();
    vel.y = v;
    body->setLinearVelocity(vel);
    body->setAwake(true);
}

void Actor::setVelocity(double angle, double speed) {
    // Angles are in degrees. With y pointing down, 90 gives (0, speed).
    double r = angle * DEG_TO_RAD;
    setXVelocity(std::cos(r) * speed);
    setYVelocity(std::sin(r) * speed);
}

void Actor::accelerateX(double dx) {
    setXVelocity(getXVelocity() + dx);
}

void Actor::accelerateY(double dy) {
    setYVelocity(getYVelocity() + dy);
}

void Actor::accelerate(double angle, double magnitude) {
    double r = angle * DEG_TO_RAD;
    setXVelocity(getXVelocity() + std::cos(r) * magnitude);
    setYVelocity(getYVelocity() + std::sin(r) * magnitude);
}

double Actor::getAngularVelocity() const {
    // Without a body, rSpeed is kept in degrees and returned in radians, so 180 comes back as
    // about 3.14159.
    return hasBody(*this) ? body->getAngularVelocity() : rSpeed * DEG_TO_RAD;
}

void Actor::setAngularVelocity(double v) {
    if (!hasBody(*this)) {
        rSpeed = v * RAD_TO_DEG;
        return;
    }
    body->setAngularVelocity(v);
    body->setAwake(true);
}

void Actor::changeAngularVelocity(double dv) {
    if (!hasBody(*this)) {
        rSpeed += dv * RAD_TO_DEG;
        return;
    }
    body->setAngularVelocity(body->getAngularVelocity() + dv);
    body->setAwake(true);
}

namespace {
// The unit vector of (x, y); (0, 0) stays (0, 0).
P2Vec2 unit(double x, double y) {
    double len = std::sqrt(x * x + y * y);
    return len == 0 ? P2Vec2(0, 0) : P2Vec2(x / len, y / len);
}
}  // namespace

void Actor::push(double dirX, double dirY, double magnitude) {
    // A zero direction is ignored. dummy is reused as scratch for the unit vector.
    if (dirX == 0 && dirY == 0) return;
    dummy = unit(dirX, dirY);
    if (hasBody(*this)) {
        dummy.x *= magnitude;
        dummy.y *= magnitude;
        // The force acts at the world centre, so it adds no torque.
        body->applyForce(dummy, body->getWorldCenter());
        return;
    }
    // Without a body a push is a hundredth of the same impulse.
    accelerateX(dummy.x * magnitude * 0.01);
    accelerateY(dummy.y * magnitude * 0.01);
}

void Actor::pushInDirection(double angle, double magnitude) {
    double r = angle * DEG_TO_RAD;
    push(std::cos(r), std::sin(r), magnitude);
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
    if (dirX == 0 && dirY == 0) return;
    dummy = unit(dirX, dirY);
    if (hasBody(*this)) {
        dummy.x *= magnitude;
        dummy.y *= magnitude;
        body->applyImpulse(dummy, body->getWorldCenter());
        return;
    }
    // Without a body the whole impulse goes into velocity, so direction (3, 4) with magnitude 10
    // adds (6, 8).
    accelerateX(dummy.x * magnitude);
    accelerateY(dummy.y * magnitude);
}

void Actor::applyImpulseInDirection(double angle, double magnitude) {
    double r = angle * DEG_TO_RAD;
    applyImpulse(std::cos(r), std::sin(r), magnitude);
}

void Actor::applyTorque(double torque) {
    if (hasBody(*this)) {
        body->applyTorque(torque);
        body->setAwake(true);
    } else if (!fixedRotation) {
        // Without a body, torque is subtracted directly from rSpeed with no scaling and is ignored
        // while rotation is fixed.
        rSpeed -= torque;
    }
}

void Actor::enableRotation() {
    if (hasBody(*this))
        body->setFixedRotation(false);
    else
        fixedRotation = false;
}

void Actor::disableRotation() {
    if (hasBody(*this))
        body->setFixedRotation(true);
    else
        fixedRotation = true;
}

void Actor::setIgnoreGravity(bool ignore) {
    ignoreGravity = ignore;
    // The flag is always stored, so the getter reports it when there is no body.
    if (physicsMode == 0 && body) body->setIgnoreGravity(ignore);
}

bool Actor::ignoresGravity() const {
    return hasBody(*this) ? body->isIgnoringGravity() : ignoreGravity;
}

double Actor::getFriction() const {
    // Friction and bounciness are read from the first fixture only; they are 0 when there is no
    // body or no fixture.
    if (!hasBody(*this)) return 0;
    auto* f = body->getFixtureList();
    return f ? f->getFriction() : 0;
}

double Actor::getBounciness() const {
    if (!hasBody(*this)) return 0;
    auto* f = body->getFixtureList();
    return f ? f->getRestitution() : 0;
}

void Actor::setFriction(double f) {
    if (hasBody(*this)) body->setFriction(f);
}

void Actor::setBounciness(double b) {
    if (hasBody(*this)) body->setBounciness(b);
}

double Actor::getMass() const {
    if (!hasBody(*this)) return 0;
    // Once setMass or setAngularMass has created md, its values are reported instead of the
    // body's.
    return md ? md->mass : body->getMass();
}

double Actor::getAngularMass() const {
    if (!hasBody(*this)) return 0;
    return md ? md->I : body->getInertia();
}

void Actor::setMass(double m) {
    if (!hasBody(*this)) return;
    if (!md) {
        // A body made from shapes keeps its computed mass data until a script changes it.
        md = std::make_shared<physics2d::collision::shapes::P2MassData>();
        body->getMassData(*md);
    }
    // Only the mass changes; the other fields of md keep what the body computed or what was set
    // earlier.
    md->mass = m;
    body->setMassData(*md);
}

void Actor::setAngularMass(double i) {
    if (!hasBody(*this)) return;
    if (!md) {
        md = std::make_shared<physics2d::collision::shapes::P2MassData>();
        body->getMassData(*md);
    }
    md->I = i;
    body->setMassData(*md);
}

double Actor::getLinearDamping() const {
    return hasBody(*this) ? body->getLinearDamping() : 0;
}

double Actor::getAngularDamping() const {
    return hasBody(*this) ? body->getAngularDamping() : 0;
}

void Actor::setLinearDamping(double d) {
    if (hasBody(*this)) body->setLinearDamping(d);
}

void Actor::setAngularDamping(double d) {
    if (hasBody(*this)) body->setAngularDamping(d);
}

// ---- shape maps and builders by name ------------------------------------------------------------

namespace actordetail {

rt::Value shapeMapValue(Actor& a) {
    // Mode 0 exports the fixture definitions; other modes export the masks.
    if (a.physicsMode == 0) return rt::Conv<decltype(a.shapeMap)>::to(a.shapeMap);
    return rt::Conv<decltype(a.maskMap)>::to(a.maskMap);
}

void setShapeMap(Actor& a, const rt::Value& v) {
    if (a.physicsMode != 0) {
        a.maskMap = rt::Conv<decltype(a.maskMap)>::from(v);
        return;
    }
    // Every current definition across all animations is gathered and passed to fromValue.
    std::vector<Actor::FixtureDefRef> own;
    for (const auto& [name, defs] : a.shapeMap) own.insert(own.end(), defs.begin(), defs.end());
    decltype(a.shapeMap) shapes;
    // A value that is not a map leaves the map empty, and entries that are not lists give names
    // with empty lists.
    if (auto map = v.as<rt::StrMap>()) {
        for (const auto& [name, item] : map->entries()) {
            auto& defs = shapes[name];
            if (auto list = item.as<rt::List>())
                for (const rt::Value& d : list->items())
                    if (auto def = actor::ShapeFixtureDef::fromValue(d, own)) defs.push_back(def);
        }
    }
    // The whole map is replaced, including animations the value does not name.
    a.shapeMap = std::move(shapes);
}

void addAnimByName(Actor& a, int32_t animID, const std::string& name,
                   const std::shared_ptr<kit::BitmapData>& imgData, int32_t frameCount,
                   int32_t framesAcross, int32_t framesDown, double originX, double originY,
                   const std::vector<int32_t>& durations, bool looping, const rt::Value& shapes) {
    auto frames = std::make_shared<const std::vector<int32_t>>(durations);
    std::map<int32_t, collision::HitboxRef> hitboxes;
    std::map<int32_t, Actor::FixtureDefRef> defs;
    if (auto map = shapes.as<rt::IntMap>()) {
        // Each entry is tried both as a hitbox and as a fixture definition, and the latter gets an
        // empty list of existing definitions.
        for (const auto& [id, item] : map->entries()) {
            if (auto box = item.as<collision::Hitbox>()) hitboxes[id] = box;
            if (auto def = actor::ShapeFixtureDef::fromValue(item, {})) defs[id] = def;
        }
    }
    // A null value passes null pointers, so in mode 0 addAnim keeps the name's earlier shapes. Any
    // other value, even one that is not a map, passes maps that may be empty.
    const bool given = !shapes.isNull();
    a.addAnim(animID, name, imgData, frameCount, framesAcross, framesDown, originX, originY, frames,
              looping, given ? &hitboxes : nullptr, given ? &defs : nullptr);
}

void initBodyByName(Actor& a, int32_t groupID, bool isSensor, bool isStationary, bool isKinematic,
                    bool canRotate, const rt::Value& shape) {
    ActorShape s;
    // A list becomes the list alternative, which initBody turns into terrain fixtures. A single
    // shape becomes the single alternative. Anything else leaves s default-constructed.
    if (auto list = shape.as<rt::List>()) {
        std::vector<std::shared_ptr<const P2Shape>> shapes;
        for (const rt::Value& v : list->items())
            if (auto one = rt::Conv<std::shared_ptr<P2Shape>>::from(v)) shapes.push_back(one);
        s = std::move(shapes);
    } else if (auto one = rt::Conv<std::shared_ptr<P2Shape>>::from(shape)) {
        s = std::shared_ptr<const P2Shape>(one);
    }
    a.initBody(groupID, isSensor, isStationary, isKinematic, canRotate, s);
}

}  // namespace actordetail

}  // namespace com::vennic::models
