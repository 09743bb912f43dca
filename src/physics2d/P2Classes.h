#pragma once
// The physics classes that scripts and data reach by name. They are not rt::Objects (their layout
// and calls stay as lean as the solver needs): each is described through a box (rt/Boxed.h), in a
// Reflect file beside it. Nothing in the simulation goes through these descriptions.

#include <vector>

#include "rt/Runtime.h"

namespace physics2d {

namespace common::math {
class P2Vec2;
class P2Mat22;
class P2Transform;
RT_BOXED(P2Vec2, P2Vec2)
RT_BOXED(P2Mat22, P2Mat22)
RT_BOXED(P2Transform, P2Transform)
}  // namespace common::math

namespace collision {
class P2AABB;
class P2WorldManifold;
RT_BOXED(P2AABB, P2AABB)
RT_BOXED(P2WorldManifold, P2WorldManifold)
}  // namespace collision

namespace collision::shapes {
class P2MassData;
class P2Shape;
class P2PolygonShape;
class P2CircleShape;
class P2EdgeShape;
RT_BOXED(P2MassData, P2MassData)
RT_BOXED(P2Shape, P2Shape)
RT_BOXED(P2PolygonShape, P2Shape)
RT_BOXED(P2CircleShape, P2Shape)
RT_BOXED(P2EdgeShape, P2Shape)
}  // namespace collision::shapes

namespace dynamics {
class P2BodyDef;
class P2Body;
class P2FixtureDef;
class P2Fixture;
class P2World;
class P2ContactManager;
class P2ContactListener;
class P2DebugDraw;
RT_BOXED(P2BodyDef, P2BodyDef)
RT_BOXED(P2Body, P2Body)
RT_BOXED(P2FixtureDef, P2FixtureDef)
RT_BOXED(P2Fixture, P2Fixture)
RT_BOXED(P2World, P2World)
RT_BOXED(P2ContactManager, P2ContactManager)
RT_BOXED(P2ContactListener, P2ContactListener)
RT_BOXED(P2DebugDraw, P2DebugDraw)
}  // namespace dynamics

namespace dynamics::contacts {
class P2Contact;
class P2ContactEdge;
RT_BOXED(P2Contact, P2Contact)
RT_BOXED(P2ContactEdge, P2ContactEdge)
}  // namespace dynamics::contacts

namespace dynamics::joints {
class P2JointDef;
class P2DistanceJointDef;
class P2RevoluteJointDef;
class P2LineJointDef;
class P2Joint;
RT_BOXED(P2JointDef, P2JointDef)
RT_BOXED(P2DistanceJointDef, P2JointDef)
RT_BOXED(P2RevoluteJointDef, P2JointDef)
RT_BOXED(P2LineJointDef, P2JointDef)
RT_BOXED(P2Joint, P2Joint)
}  // namespace dynamics::joints

// Makes every physics class above resolvable by its dotted name.
void registerClasses();

// A list of vectors as a new list of boxed copies, and back (entries that are not vectors read as
// zero vectors).
rt::Value vectorList(const common::math::P2Vec2* first, int count);
std::vector<common::math::P2Vec2> vectorsOf(const rt::Value& list);

}  // namespace physics2d
