#pragma once
// The physics classes that scripts and data reach by name. They are not rt::Objects (their layout
// and calls stay as lean as the solver needs): each is described through a box (rt/Boxed.h), in a
// Reflect file beside it. Nothing in the simulation goes through these descriptions.

#include <memory>
#include <vector>

#include "rt/Runtime.h"

namespace physics2d {

namespace common {
class P2Color;
class P2Settings;
RT_BOXED(P2Color, P2Color)
RT_BOXED(P2Settings, P2Settings)
}  // namespace common

namespace common::math {
class P2Vec2;
class P2Vec3;
class P2Mat22;
class P2Mat33;
class P2Transform;
class P2Sweep;
class P2Math;
RT_BOXED(P2Vec2, P2Vec2)
RT_BOXED(P2Vec3, P2Vec3)
RT_BOXED(P2Mat22, P2Mat22)
RT_BOXED(P2Mat33, P2Mat33)
RT_BOXED(P2Transform, P2Transform)
RT_BOXED(P2Sweep, P2Sweep)
RT_BOXED(P2Math, P2Math)
}  // namespace common::math

namespace collision {
class P2AABB;
class P2WorldManifold;
class P2Manifold;
class P2ManifoldPoint;
class P2ContactID;
class Features;
class ClipVertex;
class P2ContactPoint;
class P2RayCastInput;
class P2RayCastOutput;
class P2OBB;
class P2Collision;
class P2DistanceProxy;
class P2DistanceInput;
class P2DistanceOutput;
class P2SimplexCache;
class P2SimplexVertex;
class P2Simplex;
class P2Distance;
class P2TOIInput;
class P2SeparationFunction;
class P2TimeOfImpact;
class P2DynamicTreeNode;
class P2DynamicTree;
class P2DynamicTreePair;
class IBroadPhase;
class P2DynamicTreeBroadPhase;
RT_BOXED(P2AABB, P2AABB)
RT_BOXED(P2WorldManifold, P2WorldManifold)
RT_BOXED(P2Manifold, P2Manifold)
RT_BOXED(P2ManifoldPoint, P2ManifoldPoint)
RT_BOXED(P2ContactID, P2ContactID)
RT_BOXED(Features, Features)
RT_BOXED(ClipVertex, ClipVertex)
RT_BOXED(P2ContactPoint, P2ContactPoint)
RT_BOXED(P2RayCastInput, P2RayCastInput)
RT_BOXED(P2RayCastOutput, P2RayCastOutput)
RT_BOXED(P2OBB, P2OBB)
RT_BOXED(P2Collision, P2Collision)
RT_BOXED(P2DistanceProxy, P2DistanceProxy)
RT_BOXED(P2DistanceInput, P2DistanceInput)
RT_BOXED(P2DistanceOutput, P2DistanceOutput)
RT_BOXED(P2SimplexCache, P2SimplexCache)
RT_BOXED(P2SimplexVertex, P2SimplexVertex)
RT_BOXED(P2Simplex, P2Simplex)
RT_BOXED(P2Distance, P2Distance)
RT_BOXED(P2TOIInput, P2TOIInput)
RT_BOXED(P2SeparationFunction, P2SeparationFunction)
RT_BOXED(P2TimeOfImpact, P2TimeOfImpact)
RT_BOXED(P2DynamicTreeNode, P2DynamicTreeNode)
RT_BOXED(P2DynamicTree, P2DynamicTree)
RT_BOXED(P2DynamicTreePair, P2DynamicTreePair)
RT_BOXED(IBroadPhase, IBroadPhase)
RT_BOXED(P2DynamicTreeBroadPhase, IBroadPhase)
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
// A shape by name stands for its own kind (circle, polygon or edge), so that the members of that
// kind are reached whatever static type hands it on.
const ::rt::ClassInfo& rtBoxedDynamicClass(const P2Shape*);
}  // namespace collision::shapes

namespace dynamics::contacts {
enum class Type;
class EPAxis;
class ReferenceFace;
class TempPolygon;
class ClipVertex;
RT_BOXED(Type, Type)
RT_BOXED(EPAxis, EPAxis)
RT_BOXED(ReferenceFace, ReferenceFace)
RT_BOXED(TempPolygon, TempPolygon)
RT_BOXED(ClipVertex, ClipVertex)
}  // namespace dynamics::contacts

namespace dynamics {
class P2BodyDef;
class P2Body;
class P2FixtureDef;
class P2Fixture;
class P2FilterData;
class P2World;
class P2TimeStep;
class P2Island;
class P2ContactManager;
class P2ContactFilter;
class P2ContactListener;
class P2ContactImpulse;
class P2DestructionListener;
class P2DebugDraw;
RT_BOXED(P2BodyDef, P2BodyDef)
RT_BOXED(P2Body, P2Body)
RT_BOXED(P2FixtureDef, P2FixtureDef)
RT_BOXED(P2Fixture, P2Fixture)
RT_BOXED(P2FilterData, P2FilterData)
RT_BOXED(P2World, P2World)
RT_BOXED(P2TimeStep, P2TimeStep)
RT_BOXED(P2Island, P2Island)
RT_BOXED(P2ContactManager, P2ContactManager)
RT_BOXED(P2ContactFilter, P2ContactFilter)
RT_BOXED(P2ContactListener, P2ContactListener)
RT_BOXED(P2ContactImpulse, P2ContactImpulse)
RT_BOXED(P2DestructionListener, P2DestructionListener)
RT_BOXED(P2DebugDraw, P2DebugDraw)

// The world's gravity vector by name (a box aliasing it and keeping the world alive): the same
// object at every call for as long as someone holds it. Null without a world.
rt::Value gravityOf(const std::shared_ptr<P2World>& world);
}  // namespace dynamics

namespace dynamics::controllers {
class P2Controller;
class P2ControllerEdge;
RT_BOXED(P2Controller, P2Controller)
RT_BOXED(P2ControllerEdge, P2ControllerEdge)
}  // namespace dynamics::controllers

namespace dynamics::contacts {
class P2Contact;
class P2CircleContact;
class P2PolyAndCircleContact;
class P2PolygonContact;
class P2EdgeAndCircleContact;
class P2PolyAndEdgeContact;
class P2ContactEdge;
class P2ContactRegister;
class P2ContactFactory;
class P2ContactSolver;
class P2ContactConstraint;
class P2ContactConstraintPoint;
class P2PositionSolverManifold;
RT_BOXED(P2Contact, P2Contact)
RT_BOXED(P2CircleContact, P2Contact)
RT_BOXED(P2PolyAndCircleContact, P2Contact)
RT_BOXED(P2PolygonContact, P2Contact)
RT_BOXED(P2EdgeAndCircleContact, P2Contact)
RT_BOXED(P2PolyAndEdgeContact, P2Contact)
// A contact by name stands for its own kind, whatever pointer hands it on.
const ::rt::ClassInfo& rtBoxedDynamicClass(const P2Contact*);
RT_BOXED(P2ContactEdge, P2ContactEdge)
RT_BOXED(P2ContactRegister, P2ContactRegister)
RT_BOXED(P2ContactFactory, P2ContactFactory)
RT_BOXED(P2ContactSolver, P2ContactSolver)
RT_BOXED(P2ContactConstraint, P2ContactConstraint)
RT_BOXED(P2ContactConstraintPoint, P2ContactConstraintPoint)
RT_BOXED(P2PositionSolverManifold, P2PositionSolverManifold)
}  // namespace dynamics::contacts

namespace dynamics::joints {
class P2JointDef;
class P2DistanceJointDef;
class P2RevoluteJointDef;
class P2LineJointDef;
class P2PrismaticJointDef;
class P2PulleyJointDef;
class P2GearJointDef;
class P2WeldJointDef;
class P2FrictionJointDef;
class P2MouseJointDef;
class P2Joint;
class P2DistanceJoint;
class P2RevoluteJoint;
class P2LineJoint;
class P2PrismaticJoint;
class P2PulleyJoint;
class P2GearJoint;
class P2WeldJoint;
class P2FrictionJoint;
class P2MouseJoint;
class P2JointEdge;
class P2Jacobian;
RT_BOXED(P2JointDef, P2JointDef)
RT_BOXED(P2DistanceJointDef, P2JointDef)
RT_BOXED(P2RevoluteJointDef, P2JointDef)
RT_BOXED(P2LineJointDef, P2JointDef)
RT_BOXED(P2PrismaticJointDef, P2JointDef)
RT_BOXED(P2PulleyJointDef, P2JointDef)
RT_BOXED(P2GearJointDef, P2JointDef)
RT_BOXED(P2WeldJointDef, P2JointDef)
RT_BOXED(P2FrictionJointDef, P2JointDef)
RT_BOXED(P2MouseJointDef, P2JointDef)
RT_BOXED(P2Joint, P2Joint)
RT_BOXED(P2DistanceJoint, P2Joint)
RT_BOXED(P2RevoluteJoint, P2Joint)
RT_BOXED(P2LineJoint, P2Joint)
RT_BOXED(P2PrismaticJoint, P2Joint)
RT_BOXED(P2PulleyJoint, P2Joint)
RT_BOXED(P2GearJoint, P2Joint)
RT_BOXED(P2WeldJoint, P2Joint)
RT_BOXED(P2FrictionJoint, P2Joint)
RT_BOXED(P2MouseJoint, P2Joint)
// A joint by name stands for its own kind, whatever pointer hands it on.
const ::rt::ClassInfo& rtBoxedDynamicClass(const P2Joint*);
RT_BOXED(P2JointEdge, P2JointEdge)
RT_BOXED(P2Jacobian, P2Jacobian)
// Whether a joint can be made from the definition a script gives: two bodies, and for a gear two
// revolute or prismatic joints. Traces what is missing.
bool canMakeByName(const P2JointDef& def);
}  // namespace dynamics::joints

// Makes every physics class above resolvable by its dotted name.
void registerClasses();

// A list of vectors as a new list of boxed copies, and back (entries that are not vectors read as
// zero vectors).
rt::Value vectorList(const common::math::P2Vec2* first, int count);
std::vector<common::math::P2Vec2> vectorsOf(const rt::Value& list);

}  // namespace physics2d

namespace rt {

// A shape by name stands for its own kind (circle, polygon or edge), so that the members of that
// kind are reached whatever static type handed it out; a broad phase likewise.
template <>
struct Conv<physics2d::collision::shapes::P2Shape*> {
    static physics2d::collision::shapes::P2Shape* from(const Value& v);
    static Value to(physics2d::collision::shapes::P2Shape* p);
};
template <>
struct Conv<const physics2d::collision::shapes::P2Shape*> {
    static const physics2d::collision::shapes::P2Shape* from(const Value& v) {
        return Conv<physics2d::collision::shapes::P2Shape*>::from(v);
    }
    static Value to(const physics2d::collision::shapes::P2Shape* p) {
        return Conv<physics2d::collision::shapes::P2Shape*>::to(
            const_cast<physics2d::collision::shapes::P2Shape*>(p));
    }
};
template <>
struct Conv<physics2d::collision::IBroadPhase*> {
    static physics2d::collision::IBroadPhase* from(const Value& v);
    static Value to(physics2d::collision::IBroadPhase* p);
};

}  // namespace rt
