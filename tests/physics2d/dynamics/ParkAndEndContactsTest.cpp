// Parking bodies out of the simulation and ending a body's contacts.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "SceneKit.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"

using namespace scenekit;
using physics2d::collision::P2AABB;
using physics2d::dynamics::contacts::P2Contact;

namespace {

bool listed(const P2World& w, const P2Body* b) {
    for (P2Body* it = w.getBodyList(); it; it = it->getNext())
        if (it == b) return true;
    return false;
}

int fixturesAround(const P2World& w, double x, double y) {
    int found = 0;
    w.queryAABB(
        [&](P2Fixture*) {
            ++found;
            return true;
        },
        P2AABB(P2Vec2(x - 0.1, y - 0.1), P2Vec2(x + 0.1, y + 0.1)));
    return found;
}

// Counts the reports per contact; each hook, when set, runs on the next report of its kind only.
struct Recorder : P2ContactListener {
    std::map<P2Contact*, int> begins, ends;
    std::function<void(P2Contact*)> onBegin, onEnd;
    void beginContact(P2Contact* c) override {
        ++begins[c];
        if (auto hook = std::exchange(onBegin, nullptr)) hook(c);
    }
    void endContact(P2Contact* c) override {
        ++ends[c];
        if (auto hook = std::exchange(onEnd, nullptr)) hook(c);
    }
};

std::vector<P2Contact*> touchingContacts(const P2Body* b) {
    std::vector<P2Contact*> out;
    for (auto* e = b->getContactList(); e; e = e->next)
        if (e->contact->isTouching()) out.push_back(e->contact);
    return out;
}

// The world's contact list and the bodies' edge lists name the same contacts.
void expectConsistent(const P2World& w, const std::vector<P2Body*>& bodies) {
    int listedContacts = 0;
    for (P2Contact* c = w.getContactList(); c; c = c->getNext()) ++listedContacts;
    EXPECT_EQ(listedContacts, w.getContactCount());
    int edges = 0;
    for (P2Body* b : bodies)
        for (auto* e = b->getContactList(); e; e = e->next) {
            ++edges;
            bool inWorld = false;
            for (P2Contact* c = w.getContactList(); c && !inWorld; c = c->getNext())
                inWorld = c == e->contact;
            EXPECT_TRUE(inWorld);
        }
    EXPECT_EQ(edges, 2 * w.getContactCount());
}

// A dynamic circle squeezed between two static ones (two touching contacts), and a static circle
// whose box overlaps the dynamic one's while the circles stay apart (a contact that never
// touches).
struct Squeeze {
    Recorder recorder;
    P2World w{P2Vec2(0, 0), true};
    P2Body* left = addCircle(w, P2Body::p2_staticBody, -1.5, 0, 1);
    P2Body* mid = addCircle(w, P2Body::p2_dynamicBody, 0, 0, 1);
    P2Body* right = addCircle(w, P2Body::p2_staticBody, 1.5, 0, 1);
    P2Body* corner = addCircle(w, P2Body::p2_staticBody, 1.5, 1.5, 1);
    std::vector<P2Body*> all{left, mid, right, corner};

    Squeeze() {
        w.setContactListener(&recorder);
        run(w, 1);
    }
};

}  // namespace

TEST(ParkBody, AParkedBodyIsLeftOutUntilPutBack) {
    P2World w(P2Vec2(0, 10), true);
    P2Body* parked = addBox(w, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
    P2Body* other = addBox(w, P2Body::p2_dynamicBody, 5, 0, 0.5, 0.5);
    P2Fixture* fixture = parked->getFixtureList();
    const int bodies = w.getBodyCount();

    w.parkBody(parked);
    w.parkBody(parked);  // a second park changes nothing
    EXPECT_TRUE(w.isParked(parked));
    EXPECT_FALSE(w.isParked(other));
    EXPECT_EQ(w.getBodyCount(), bodies - 1);
    EXPECT_FALSE(listed(w, parked));
    EXPECT_TRUE(listed(w, other));
    run(w, 10);
    EXPECT_EQ(parked->getPosition().y, 0);
    EXPECT_GT(other->getPosition().y, 0);
    EXPECT_EQ(fixturesAround(w, 0, 0), 0);
    EXPECT_EQ(parked->getFixtureList(), fixture);
    EXPECT_EQ(fixture->getBody(), parked);

    w.restoreBody(parked);
    w.restoreBody(parked);  // a second restore changes nothing
    EXPECT_FALSE(w.isParked(parked));
    EXPECT_EQ(w.getBodyCount(), bodies);
    EXPECT_EQ(w.getBodyList(), parked);
    EXPECT_EQ(fixturesAround(w, 0, 0), 1);
    run(w, 10);
    EXPECT_GT(parked->getPosition().y, 0);
}

TEST(ParkBody, ParkingTakesTheContactsAndDestroyingAParkedBodyKeepsTheCount) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 0.5, 0, 1, 1);
    run(w, 1);
    ASSERT_EQ(w.getContactCount(), 1);
    const int bodies = w.getBodyCount();
    w.parkBody(b);
    EXPECT_EQ(w.getContactCount(), 0);
    EXPECT_EQ(a->getContactList(), nullptr);
    run(w, 1);
    EXPECT_EQ(w.getContactCount(), 0);  // a parked body makes no new contacts
    w.destroyBody(b);
    EXPECT_EQ(w.getBodyCount(), bodies - 1);
    w.destroyBody(a);
    EXPECT_EQ(w.getBodyCount(), bodies - 2);
    expectConsistent(w, {});
}

TEST(EndContacts, EachTouchingContactIsEndedOnce) {
    Squeeze s;
    std::vector<P2Contact*> touching = touchingContacts(s.mid);
    ASSERT_EQ(touching.size(), 2u);
    ASSERT_EQ(s.w.getContactCount(), 3);  // the corner's contact exists but never touched
    const int contactsBefore = s.w.getContactCount();

    s.w.endContacts(s.mid);
    EXPECT_EQ(s.recorder.ends.size(), 2u);
    for (P2Contact* c : touching) {
        EXPECT_EQ(s.recorder.ends[c], 1);
        EXPECT_FALSE(c->isTouching());
    }
    EXPECT_EQ(s.w.getContactCount(), contactsBefore);
    expectConsistent(s.w, s.all);

    // Neither a second call nor the contacts' destruction reports them again.
    s.w.endContacts(s.mid);
    s.w.parkBody(s.mid);
    for (P2Contact* c : touching) EXPECT_EQ(s.recorder.ends[c], 1);
    EXPECT_EQ(s.w.getContactCount(), 0);
}

TEST(EndContacts, StillOverlappingFixturesBeginAgainAtTheNextStep) {
    Squeeze s;
    std::vector<P2Contact*> touching = touchingContacts(s.mid);
    s.w.endContacts(s.mid);
    run(s.w, 1);
    for (P2Contact* c : touching) {
        EXPECT_EQ(s.recorder.begins[c], 2);
        EXPECT_TRUE(c->isTouching());
    }
    expectConsistent(s.w, s.all);
}

TEST(EndContacts, TheListenerMayDestroyTheBodysOtherContacts) {
    Squeeze s;
    std::vector<P2Contact*> touching = touchingContacts(s.mid);
    // The first report deactivates the body, which destroys all of its contacts at once.
    s.recorder.onEnd = [&](P2Contact*) { s.mid->setActive(false); };
    s.w.endContacts(s.mid);
    for (P2Contact* c : touching) EXPECT_EQ(s.recorder.ends[c], 1);
    EXPECT_EQ(s.recorder.ends.size(), 2u);
    EXPECT_EQ(s.w.getContactCount(), 0);
    EXPECT_EQ(s.mid->getContactList(), nullptr);
    expectConsistent(s.w, s.all);
}

TEST(EndContacts, CalledFromTheListenerDuringAStep) {
    Recorder recorder;
    P2World w(P2Vec2(0, 0), true);
    w.setContactListener(&recorder);
    P2Body* left = addCircle(w, P2Body::p2_staticBody, -1.5, 0, 1);
    P2Body* mid = addCircle(w, P2Body::p2_dynamicBody, 0, 0, 1);
    P2Body* right = addCircle(w, P2Body::p2_staticBody, 1.5, 0, 1);
    // The first contact to begin ends every touching contact of the body, itself included, while
    // the world walks its contacts; the one that begins after it is not touched by that call.
    P2Contact* first = nullptr;
    recorder.onBegin = [&](P2Contact* c) {
        first = c;
        w.endContacts(mid);
    };
    run(w, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(w.isLocked());
    EXPECT_EQ(recorder.ends[first], 1);
    EXPECT_FALSE(first->isTouching());
    EXPECT_EQ(touchingContacts(mid).size(), 1u);
    expectConsistent(w, {left, mid, right});
    run(w, 1);  // the ended contact begins again
    EXPECT_EQ(recorder.begins[first], 2);
    EXPECT_EQ(touchingContacts(mid).size(), 2u);
}
