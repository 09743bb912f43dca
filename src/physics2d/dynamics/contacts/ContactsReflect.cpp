// Contacts of every kind, contact edges, the contact factory and its registers by name, for
// scripts and data. Contacts a world made are the world's and valid until it destroys them; a
// contact made by name (its class's `create`) is the script's own and is in no world.

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Sweep.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2CircleContact.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/contacts/P2ContactFactory.h"
#include "physics2d/dynamics/contacts/P2ContactRegister.h"
#include "physics2d/dynamics/contacts/P2EdgeAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"
#include "physics2d/dynamics/contacts/P2PolygonContact.h"

namespace physics2d::dynamics::contacts {

using collision::shapes::P2Shape;

namespace {

constexpr const char* kUnit = "ContactsReflect";

// The contact classes, with the pair of shape kinds each one collides (fixture A's first).
struct ContactKind {
    const std::type_info& type;
    std::size_t size;
    P2ContactRegister::CreateFcn create;
    std::shared_ptr<P2Contact> (*make)();
    const rt::ClassInfo& (*cls)();
    int kindA, kindB;
};

template <class C>
std::shared_ptr<P2Contact> makeContact() {
    return std::make_shared<C>();
}

template <class C>
ContactKind contactKind(int kindA, int kindB) {
    return {typeid(C), sizeof(C), &C::create, &makeContact<C>, &rt::classOf<C>, kindA, kindB};
}

const ContactKind kContactKinds[] = {
    contactKind<P2CircleContact>(P2Shape::e_circleShape, P2Shape::e_circleShape),
    contactKind<P2PolyAndCircleContact>(P2Shape::e_polygonShape, P2Shape::e_circleShape),
    contactKind<P2PolygonContact>(P2Shape::e_polygonShape, P2Shape::e_polygonShape),
    contactKind<P2EdgeAndCircleContact>(P2Shape::e_edgeShape, P2Shape::e_circleShape),
    contactKind<P2PolyAndEdgeContact>(P2Shape::e_edgeShape, P2Shape::e_polygonShape),
};

const ContactKind* kindOf(const P2Contact& c) {
    for (const ContactKind& k : kContactKinds) {
        if (typeid(c) == k.type) return &k;
    }
    return nullptr;
}

const ContactKind* kindOf(P2ContactRegister::CreateFcn create) {
    for (const ContactKind& k : kContactKinds) {
        if (k.create == create) return &k;
    }
    return nullptr;
}

// The contact's narrow phase can run by name: it has both fixtures, of the kinds its class
// collides (a plain contact collides nothing and takes any). Traces what is missing.
bool canCollide(const P2Contact& c, const char* op) {
    const ContactKind* k = kindOf(c);
    if (!c.m_fixtureA || !c.m_fixtureB) {
        rt::trace(kUnit, 0, std::string(op) + ": the contact has no fixtures (reset it first)");
        return false;
    }
    if (k && (c.m_fixtureA->getType() != k->kindA || c.m_fixtureB->getType() != k->kindB)) {
        rt::trace(kUnit, 0, std::string(op) + ": the contact's fixtures are not of its kinds");
        return false;
    }
    return true;
}

// By name a register's functions are Functions: the creation function makes a new contact of its
// class, owned by the caller; the destruction function takes a contact and an allocator. Each is
// bound to the function it stands for, so that addType by name recognises it.
const int kCreateTag = 0;
const int kDestroyTag = 0;

rt::FunctionRef createFunction(P2ContactRegister::CreateFcn create) {
    const ContactKind* k = kindOf(create);
    if (!k) return nullptr;
    return std::make_shared<rt::Function>(
        1, [k](std::span<const rt::Value>) { return rt::Value(rt::box(k->make())); }, k,
        &kCreateTag);
}

rt::FunctionRef destroyFunction(P2ContactRegister::DestroyFcn destroy) {
    if (!destroy) return nullptr;
    return std::make_shared<rt::Function>(
        2,
        [destroy](std::span<const rt::Value> args) {
            if (auto* c = rt::Conv<P2Contact*>::from(rt::argAt(args, 0))) destroy(c);
            return rt::Value();
        },
        reinterpret_cast<const void*>(destroy), &kDestroyTag);
}

// addType by name: the functions must be ones read from a register (a script function cannot
// build a contact in the factory's storage).
void addTypeByName(P2ContactFactory& f, const rt::FunctionRef& create,
                   const rt::FunctionRef& destroy, int type1, int type2) {
    constexpr int n = P2ContactFactory::N;
    if (type1 < 0 || type1 >= n || type2 < 0 || type2 >= n) {
        rt::trace(
            kUnit, 0,
            "addType: no shape kinds " + std::to_string(type1) + ", " + std::to_string(type2));
        return;
    }
    const ContactKind* kind = nullptr;
    for (const ContactKind& k : kContactKinds) {
        if (create && create->sameBinding(*createFunction(k.create))) kind = &k;
    }
    P2ContactRegister::DestroyFcn destroyFcn = nullptr;
    bool destroyKnown = !destroy;
    for (int i = 0; i < n && !destroyKnown; ++i) {
        for (int j = 0; j < n && !destroyKnown; ++j) {
            P2ContactRegister::DestroyFcn d = f.m_registers[i][j]->destroyFcn;
            if (d && destroy->sameBinding(*destroyFunction(d))) {
                destroyFcn = d;
                destroyKnown = true;
            }
        }
    }
    if (!kind || !destroyKnown) {
        rt::trace(kUnit, 0,
                  "addType: only a register's own creation and destruction functions "
                  "can be registered");
        return;
    }
    f.addType(kind->create, destroyFcn, kind->size, type1, type2);
}

// A contact a contact manager linked into its bodies' lists (it stays marked so once pooled):
// its fixtures, links and pooling are the manager's to change. Traced.
bool managerKeeps(const P2Contact& c, const char* op) {
    if (c.m_nodeA.contact != &c && c.m_nodeB.contact != &c) return false;
    rt::trace(kUnit, 0, std::string(op) + ": the contact is a world's; its manager keeps it");
    return true;
}

}  // namespace

const rt::ClassInfo& rtBoxedDynamicClass(const P2Contact* c) {
    const ContactKind* k = kindOf(*c);
    return k ? k->cls() : rt::classOf<P2Contact>();
}

RT_DEFINE_BOXED(P2Contact, "physics2d.dynamics.contacts.P2Contact", rt::Object) {
    c.ctor<>();
    c.staticField("e_sensorFlag", &P2Contact::e_sensorFlag);
    c.staticField("e_continuousFlag", &P2Contact::e_continuousFlag);
    c.staticField("e_islandFlag", &P2Contact::e_islandFlag);
    c.staticField("e_toiFlag", &P2Contact::e_toiFlag);
    c.staticField("e_touchingFlag", &P2Contact::e_touchingFlag);
    c.staticField("e_enabledFlag", &P2Contact::e_enabledFlag);
    c.staticField("e_filterFlag", &P2Contact::e_filterFlag);
    // The flags the narrow phase and the world's passes derive, the links of the world's contact
    // list and the edges in the bodies' lists are the library's to keep in step; the key keys the
    // listener's and the owners' contact tables. They read, and a write is refused with a trace.
    c.field("m_flags", &rt::readMember<&P2Contact::m_flags>, nullptr);
    c.field("m_prev", &rt::readMember<&P2Contact::m_prev>, nullptr);
    c.field("m_next", &rt::readMember<&P2Contact::m_next>, nullptr);
    c.field("m_nodeA", &readPart<&P2Contact::m_nodeA>, nullptr);
    c.field("m_nodeB", &readPart<&P2Contact::m_nodeB>, nullptr);
    // The fixtures choose what the contact's class may collide, and its manifolds are its own
    // two: reset sets the fixtures, update swaps the manifolds; by name they are read only.
    c.property("m_fixtureA", &P2Contact::getFixtureA);
    c.property("m_fixtureB", &P2Contact::getFixtureB);
    whenBoxable<collision::P2Manifold>([&](auto t) {
        using M = typename decltype(t)::type;
        c.property(
            "m_manifold", +[](P2Contact& ct) -> M* { return ct.m_manifold; });
        c.property(
            "m_oldManifold", +[](P2Contact& ct) -> M* { return ct.m_oldManifold; });
        c.method("getManifold", static_cast<M* (P2Contact::*)() const>(&P2Contact::getManifold));
    });
    c.field("m_toi", &P2Contact::m_toi);
    c.field("key", &rt::readMember<&P2Contact::key>, nullptr);
    c.method(
        "getWorldManifold", +[](P2Contact& ct, collision::P2WorldManifold* wm) {
            if (wm && canCollide(ct, "getWorldManifold")) ct.getWorldManifold(*wm);
        });
    c.method("isTouching", &P2Contact::isTouching);
    c.method("isContinuous", &P2Contact::isContinuous);
    c.method("setSensor", &P2Contact::setSensor);
    c.method("isSensor", &P2Contact::isSensor);
    c.method("setEnabled", &P2Contact::setEnabled);
    c.method("isEnabled", &P2Contact::isEnabled);
    c.method("getNext", &P2Contact::getNext);
    c.method("getFixtureA", &P2Contact::getFixtureA);
    c.method("getFixtureB", &P2Contact::getFixtureB);
    c.method("flagForFiltering", &P2Contact::flagForFiltering);
    c.method(
        "reset", +[](P2Contact& ct, P2Fixture* a, P2Fixture* b) {
            if (!managerKeeps(ct, "reset")) ct.reset(a, b);
        });
    c.method(
        "update", +[](P2Contact& ct, P2ContactListener* listener) {
            if (canCollide(ct, "update")) ct.update(listener);
        });
    c.method(
        "evaluate", +[](P2Contact& ct) {
            if (canCollide(ct, "evaluate")) ct.evaluate();
        });
    whenBoxable<common::math::P2Sweep>([&](auto t) {
        using S = typename decltype(t)::type;
        c.method(
            "computeTOI", +[](P2Contact& ct, const S& a, const S& b) {
                return canCollide(ct, "computeTOI") ? ct.computeTOI(a, b) : 1.0;
            });
    });
}

// Each contact class: made by name or by its static `create` (the allocator is not used), and its
// static `destroy`, which does nothing.
template <class C>
void describeContactKind(rt::ClassBuilder<C>& c) {
    c.template ctor<>();
    c.staticMethod(
        "create", +[](const rt::Value&) { return rt::Value(rt::box(makeContact<C>())); });
    c.staticMethod(
        "destroy", +[](const rt::Value&, const rt::Value&) {});
}

RT_DEFINE_BOXED(P2CircleContact, "physics2d.dynamics.contacts.P2CircleContact", P2Contact) {
    describeContactKind(c);
}

RT_DEFINE_BOXED(P2PolyAndCircleContact, "physics2d.dynamics.contacts.P2PolyAndCircleContact",
                P2Contact) {
    describeContactKind(c);
}

RT_DEFINE_BOXED(P2PolygonContact, "physics2d.dynamics.contacts.P2PolygonContact", P2Contact) {
    describeContactKind(c);
}

// The edge contacts also keep the edge's four vertices of their last collision.
template <class C>
void describeEdgeVertices(rt::ClassBuilder<C>& c) {
    c.field("m_v0", &C::m_v0);
    c.field("m_v1", &C::m_v1);
    c.field("m_v2", &C::m_v2);
    c.field("m_v3", &C::m_v3);
}

RT_DEFINE_BOXED(P2EdgeAndCircleContact, "physics2d.dynamics.contacts.P2EdgeAndCircleContact",
                P2Contact) {
    describeContactKind(c);
    describeEdgeVertices(c);
    whenBoxable<collision::P2Manifold>([&](auto t) {
        using M = typename decltype(t)::type;
        c.method(
            "p2CollideEdgeAndCircle",
            +[](P2EdgeAndCircleContact& ct, M* m, const collision::shapes::P2EdgeShape* edge,
                const common::math::P2Transform& xfA,
                const collision::shapes::P2CircleShape* circle,
                const common::math::P2Transform& xfB) {
                if (m && edge && circle) ct.p2CollideEdgeAndCircle(*m, *edge, xfA, *circle, xfB);
            });
    });
}

RT_DEFINE_BOXED(P2PolyAndEdgeContact, "physics2d.dynamics.contacts.P2PolyAndEdgeContact",
                P2Contact) {
    describeContactKind(c);
    describeEdgeVertices(c);
    c.field("m_front", &P2PolyAndEdgeContact::m_front);
    c.field("m_radius", &P2PolyAndEdgeContact::m_radius);
    whenBoxable<collision::P2Manifold>([&](auto t) {
        using M = typename decltype(t)::type;
        c.method(
            "p2CollidePolyAndEdge",
            +[](P2PolyAndEdgeContact& ct, M* m, const collision::shapes::P2EdgeShape* edge,
                const common::math::P2Transform& xfA,
                const collision::shapes::P2PolygonShape* polygon,
                const common::math::P2Transform& xfB) {
                if (m && edge && polygon) ct.p2CollidePolyAndEdge(*m, *edge, xfA, *polygon, xfB);
            });
    });
    // Over the polygon and edge of the last collision.
    whenBoxable<EPAxis>([&](auto t) {
        using A = typename decltype(t)::type;
        c.method(
            "computeEdgeSeparation", +[](P2PolyAndEdgeContact& ct, A* axis) {
                if (axis) ct.computeEdgeSeparation(*axis);
            });
        c.method(
            "computePolygonSeparation", +[](P2PolyAndEdgeContact& ct, A* axis) {
                if (axis) ct.computePolygonSeparation(*axis);
            });
    });
}

// An edge links a contact into a body's contact list, as the contact manager sets it: it reads,
// and a write is refused with a trace.
RT_DEFINE_BOXED(P2ContactEdge, "physics2d.dynamics.contacts.P2ContactEdge", rt::Object) {
    c.ctor<>();
    c.field("other", &rt::readMember<&P2ContactEdge::other>, nullptr);
    c.field("contact", &rt::readMember<&P2ContactEdge::contact>, nullptr);
    c.field("prev", &rt::readMember<&P2ContactEdge::prev>, nullptr);
    c.field("next", &rt::readMember<&P2ContactEdge::next>, nullptr);
}

RT_DEFINE_BOXED(P2ContactRegister, "physics2d.dynamics.contacts.P2ContactRegister", rt::Object) {
    c.ctor<>();
    // Read only: a script function cannot stand for a C++ creation or destruction function.
    c.property(
        "createFcn", +[](P2ContactRegister& r) { return createFunction(r.createFcn); });
    c.property(
        "destroyFcn", +[](P2ContactRegister& r) { return destroyFunction(r.destroyFcn); });
    // The kind that becomes fixture A (the contact class reads its fixtures as their kinds) and
    // the pool of destroyed contacts with its count, as the factory keeps them: read only.
    c.field("primary", &rt::readMember<&P2ContactRegister::primary>, nullptr);
    c.field("pool", &rt::readMember<&P2ContactRegister::pool>, nullptr);
    c.field("poolCount", &rt::readMember<&P2ContactRegister::poolCount>, nullptr);
}

RT_DEFINE_BOXED(P2ContactFactory, "physics2d.dynamics.contacts.P2ContactFactory", rt::Object) {
    // The allocator a script may pass is not used: the factory keeps its contacts in its own
    // storage.
    c.ctor<>();
    // The table of registers, rows by fixture A's kind; read only, as the registers are the
    // factory's own.
    c.property(
        "m_registers", +[](P2ContactFactory& f) {
            auto rows = rt::List::make();
            for (auto& row : f.m_registers) {
                auto cols = rt::List::make();
                for (P2ContactRegister* r : row) cols->push(rt::Conv<P2ContactRegister*>::to(r));
                rows->push(rt::Value(cols));
            }
            return rt::Value(rows);
        });
    c.method("addType", addTypeByName);
    c.method("initializeRegisters", &P2ContactFactory::initializeRegisters);
    c.method(
        "create", +[](P2ContactFactory& f, P2Fixture* a, P2Fixture* b) -> P2Contact* {
            if (!a || !b) {
                rt::trace(kUnit, 0, "create: a contact needs two fixtures");
                return nullptr;
            }
            return f.create(a, b);
        });
    c.method(
        "destroy", +[](P2ContactFactory& f, const rt::Value& v) {
            P2Contact* ct = rt::Conv<P2Contact*>::from(v);
            if (!ct) return;
            // A contact a script owns is not the factory's to pool, nor one a world lists.
            if (rt::ownerOf(*v.asObject()).use_count() != 0 || !ct->m_fixtureA || !ct->m_fixtureB) {
                rt::trace(kUnit, 0, "destroy: only a contact this factory made can be pooled");
                return;
            }
            if (managerKeeps(*ct, "destroy")) return;
            f.destroy(ct);
        });
}

}  // namespace physics2d::dynamics::contacts
