#include "physics2d/P2Classes.h"

#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2FixtureDef.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

namespace physics2d {

void registerClasses() {
    using namespace common::math;
    using namespace collision;
    using namespace collision::shapes;
    using namespace dynamics;
    using namespace dynamics::contacts;
    using namespace dynamics::joints;
    rt::registerClasses<P2Vec2, P2Mat22, P2Transform, P2AABB, P2WorldManifold, P2MassData, P2Shape,
                        P2PolygonShape, P2CircleShape, P2EdgeShape>();
    rt::registerClasses<P2BodyDef, P2Body, P2FixtureDef, P2Fixture, P2World, P2ContactManager,
                        P2ContactListener, P2DebugDraw, P2Contact, P2ContactEdge>();
    rt::registerClasses<P2JointDef, P2DistanceJointDef, P2RevoluteJointDef, P2LineJointDef,
                        P2Joint>();
}

rt::Value vectorList(const common::math::P2Vec2* first, int count) {
    auto list = rt::List::make();
    for (int i = 0; i < count; ++i) list->push(rt::Conv<common::math::P2Vec2>::to(first[i]));
    return rt::Value(list);
}

std::vector<common::math::P2Vec2> vectorsOf(const rt::Value& list) {
    std::vector<common::math::P2Vec2> out;
    if (auto* l = list.ptr<rt::List>()) {
        for (const rt::Value& v : l->items())
            out.push_back(rt::Conv<common::math::P2Vec2>::from(v));
    }
    return out;
}

}  // namespace physics2d
