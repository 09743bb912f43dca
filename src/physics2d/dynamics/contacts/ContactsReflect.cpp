// Contacts and contact edges by name, for scripts and data; they are the world's and valid until
// it destroys them.

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"

namespace physics2d::dynamics::contacts {

RT_DEFINE_BOXED(P2Contact, "physics2d.dynamics.contacts.P2Contact", rt::Object) {
    c.field("key", &P2Contact::key);
    c.method("getFixtureA", &P2Contact::getFixtureA);
    c.method("getFixtureB", &P2Contact::getFixtureB);
    c.method(
        "getWorldManifold", +[](P2Contact& contact, collision::P2WorldManifold* wm) {
            if (wm) contact.getWorldManifold(*wm);
        });
    c.method("isTouching", &P2Contact::isTouching);
}

RT_DEFINE_BOXED(P2ContactEdge, "physics2d.dynamics.contacts.P2ContactEdge", rt::Object) {
    c.field("other", &P2ContactEdge::other);
    c.field("contact", &P2ContactEdge::contact);
    c.field("next", &P2ContactEdge::next);
}

}  // namespace physics2d::dynamics::contacts
