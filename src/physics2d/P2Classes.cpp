/*
 * Makes the physics classes resolvable by dotted name and converts vector arrays to and from
 * runtime lists. registerClasses hands the runtime every boxed class, in groups by area from math
 * types to joints. vectorList and vectorsOf carry P2Vec2 values across the script boundary in both
 * directions, and each builds a new container rather than a view of the caller's data.
 */
#include "physics2d/P2Classes.h"

#include "physics2d/collision/ClipVertex.h"
#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2Collision.h"
#include "physics2d/collision/P2ContactPoint.h"
#include "physics2d/collision/P2Distance.h"
#include "physics2d/collision/P2DynamicTree.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "physics2d/collision/P2DynamicTreeNode.h"
#include "physics2d/collision/P2DynamicTreePair.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/P2OBB.h"
#include "physics2d/collision/P2SeparationFunction.h"
#include "physics2d/collision/P2Simplex.h"
#include "physics2d/collision/P2TOIInput.h"
#include "physics2d/collision/P2TimeOfImpact.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/P2Color.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/common/math/P2Sweep.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec3.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2FixtureDef.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/ClipVertex.h"
#include "physics2d/dynamics/contacts/EPAxis.h"
#include "physics2d/dynamics/contacts/P2CircleContact.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/contacts/P2ContactFactory.h"
#include "physics2d/dynamics/contacts/P2ContactRegister.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/contacts/P2EdgeAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"
#include "physics2d/dynamics/contacts/P2PolygonContact.h"
#include "physics2d/dynamics/contacts/P2PositionSolverManifold.h"
#include "physics2d/dynamics/contacts/ReferenceFace.h"
#include "physics2d/dynamics/contacts/TempPolygon.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2FrictionJoint.h"
#include "physics2d/dynamics/joints/P2GearJoint.h"
#include "physics2d/dynamics/joints/P2Jacobian.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2MouseJoint.h"
#include "physics2d/dynamics/joints/P2PrismaticJoint.h"
#include "physics2d/dynamics/joints/P2PulleyJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2WeldJoint.h"

namespace physics2d {

// Each group is one registerClasses call. Within a group, a base such as P2Shape, P2Contact,
// P2JointDef or P2Joint comes before the kinds boxed through it.
void registerClasses() {
    using namespace common::math;
    using namespace collision;
    using namespace collision::shapes;
    using namespace dynamics;
    using namespace dynamics::contacts;
    using namespace dynamics::joints;
    // Math and common types: vectors, matrices, transforms, sweeps and P2Math, with color and
    // settings from common.
    rt::registerClasses<P2Vec2, P2Vec3, P2Mat22, P2Mat33, P2Transform, P2Sweep, P2Math,
                        common::P2Color, common::P2Settings>();
    // Shapes: the polygon, circle and edge kinds share P2Shape's box, and the mass data they
    // report is registered alongside them.
    rt::registerClasses<P2MassData, P2Shape, P2PolygonShape, P2CircleShape, P2EdgeShape>();
    // Collision geometry and results. collision::ClipVertex is qualified because
    // contacts::ClipVertex, registered with the contact helpers, has the same plain name under the
    // namespaces opened above.
    rt::registerClasses<P2AABB, P2WorldManifold, P2Manifold, P2ManifoldPoint, P2ContactID, Features,
                        collision::ClipVertex, P2ContactPoint, P2RayCastInput, P2RayCastOutput,
                        P2OBB, P2Collision>();
    // Distance and time-of-impact types, with the simplex and its cache.
    rt::registerClasses<P2DistanceProxy, P2DistanceInput, P2DistanceOutput, P2SimplexCache,
                        P2SimplexVertex, P2Simplex, P2Distance, P2TOIInput, P2SeparationFunction,
                        P2TimeOfImpact>();
    // The dynamic tree, its nodes and pairs, and the broad phase; the dynamic-tree broad phase is
    // boxed as IBroadPhase.
    rt::registerClasses<P2DynamicTreeNode, P2DynamicTree, P2DynamicTreePair, IBroadPhase,
                        P2DynamicTreeBroadPhase>();
    // Contact helpers, including the enum Type, which is boxed like a class.
    rt::registerClasses<Type, EPAxis, ReferenceFace, TempPolygon, contacts::ClipVertex>();
    // Bodies, fixtures, the world and its step, island, listener and controller types.
    rt::registerClasses<P2BodyDef, P2Body, P2FixtureDef, P2Fixture, P2FilterData, P2World,
                        P2TimeStep, P2Island, P2ContactManager, P2ContactFilter, P2ContactListener,
                        P2ContactImpulse, P2DestructionListener, P2DebugDraw,
                        controllers::P2Controller, controllers::P2ControllerEdge>();
    // Contacts: each pair kind is boxed as P2Contact, followed by the edge, register, factory and
    // solver types.
    rt::registerClasses<P2Contact, P2CircleContact, P2PolyAndCircleContact, P2PolygonContact,
                        P2EdgeAndCircleContact, P2PolyAndEdgeContact, P2ContactEdge,
                        P2ContactRegister, P2ContactFactory, P2ContactSolver, P2ContactConstraint,
                        P2ContactConstraintPoint, P2PositionSolverManifold>();
    // Joint definitions, each boxed as P2JointDef; the joints themselves follow with their edges
    // and Jacobian.
    rt::registerClasses<P2JointDef, P2DistanceJointDef, P2RevoluteJointDef, P2LineJointDef,
                        P2PrismaticJointDef, P2PulleyJointDef, P2GearJointDef, P2WeldJointDef,
                        P2FrictionJointDef, P2MouseJointDef>();
    rt::registerClasses<P2Joint, P2DistanceJoint, P2RevoluteJoint, P2LineJoint, P2PrismaticJoint,
                        P2PulleyJoint, P2GearJoint, P2WeldJoint, P2FrictionJoint, P2MouseJoint,
                        P2JointEdge, P2Jacobian>();
}

// Copies count vectors, starting at first, into a new list. For a count of 0 or below the loop
// never runs and first is not read. With count 3, entries 0, 1 and 2 land in that order.
rt::Value vectorList(const common::math::P2Vec2* first, int count) {
    auto list = rt::List::make();
    // first must point to at least count vectors; each list entry is what the vector conversion
    // makes of first[i].
    for (int i = 0; i < count; ++i) list->push(rt::Conv<common::math::P2Vec2>::to(first[i]));
    return rt::Value(list);
}

// Reads a runtime list back into vectors, one per entry in list order; any value that is not a
// list yields an empty vector.
std::vector<common::math::P2Vec2> vectorsOf(const rt::Value& list) {
    std::vector<common::math::P2Vec2> out;
    // Each entry goes through the vector conversion, so the result has exactly as many vectors as
    // the list has items.
    if (auto* l = list.ptr<rt::List>()) {
        for (const rt::Value& v : l->items())
            out.push_back(rt::Conv<common::math::P2Vec2>::from(v));
    }
    // Returned by value, so the caller owns the vector and later changes to the list do not reach
    // it.
    return out;
}

}  // namespace physics2d
