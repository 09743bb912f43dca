// Hostile writes by name on the running game, the way a careless or hostile script makes them: on
// the engine, its scene, an actor with a physics body, a layer, a tile layer, the engine's and the
// input's statics, and on the objects their fields hold. Every field or static that takes a write
// by name gets null (an object) or -1 and a number past any capacity (a number), then the engine
// runs a few updates; the old value is written back before the next case. Nothing may escape the
// write or the updates, and no sanitizer may report. One test per group of objects, so that a
// crash in one leaves the others reported; every failing case is reported, each naming class,
// field and value.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ApiHarness.h"
#include "models/Actor.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "rt/HostileWrites.h"
#include "rt/List.h"

using namespace apitest;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;
using rt::Value;

namespace {

namespace models = com::vennic::models;

// A member of an object or a static of a class, written and read by name.
struct Member {
    rt::Ref obj;               // null for a static
    const rt::ClassInfo* cls;  // the static's class
    std::string name;

    Value read() const { return obj ? rt::getField(*obj, name) : rt::getStatic(*cls, name); }
    void write(const Value& v) const {
        if (obj)
            rt::setField(*obj, name, v);
        else
            rt::setStatic(*cls, name, v);
    }
    std::string what() const {
        return (obj ? obj->classInfo()->name() + "." : cls->name() + " static ") + name;
    }
};

const std::vector<std::string> kGroups = {"Engine", "EngineStatics", "Scene",       "ActorWithBody",
                                          "Layer",  "TileLayer",     "InputStatics"};

class HostileEngineWrites : public ApiHarness,
                            public ::testing::WithParamInterface<std::tuple<std::string, bool>> {
protected:
    std::shared_ptr<models::Actor> actorWithBody() {
        for (const auto& a : engine->allActors.values())
            if (a && a->body) return a;
        return nullptr;
    }

    std::shared_ptr<models::scene::Layer> layer() {
        for (const auto& l : engine->layers.values())
            if (auto layer = std::dynamic_pointer_cast<models::scene::Layer>(l)) return layer;
        return nullptr;
    }

    // The objects of a group by its name (none for the statics of a class).
    std::vector<rt::Ref> objectsOf(const std::string& group) {
        if (group == "Engine") return {engine};
        if (group == "Scene") return {engine->scene};
        if (group == "ActorWithBody") return {actorWithBody()};
        if (group == "Layer") return {layer()};
        if (group == "TileLayer") return {layer() ? layer()->tiles : nullptr};
        return {};
    }

    const rt::ClassInfo* staticsOf(const std::string& group) {
        if (group == "EngineStatics") return &com::vennic::Engine::staticClass();
        if (group == "InputStatics") return &com::vennic::Input::staticClass();
        return nullptr;
    }

    // The fields of the group's objects and the statics of its class.
    std::vector<Member> roots(const std::string& group) {
        std::vector<Member> members;
        for (const rt::Ref& obj : objectsOf(group)) {
            EXPECT_TRUE(obj) << group << ": the running game has none";
            if (!obj) continue;
            for (const std::string& f : obj->classInfo()->fieldAndPropertyNames())
                members.push_back({obj, nullptr, f});
        }
        if (const rt::ClassInfo* statics = staticsOf(group)) {
            for (const std::string& f : statics->staticFieldNames())
                members.push_back({nullptr, statics, f});
        }
        return members;
    }

    // The members of the objects the roots hold, each object once (lists and functions are
    // values, not objects of the game).
    std::vector<Member> oneLevelDown(const std::vector<Member>& roots) {
        // The objects of every group are written as roots of their own.
        std::set<const rt::Object*> seen;
        for (const std::string& group : kGroups)
            for (const rt::Ref& obj : objectsOf(group)) seen.insert(obj.get());
        std::vector<Member> members;
        for (const Member& m : roots) {
            Value v;
            if (!hostile::escaped([&] { v = m.read(); }).empty() || !v.isObject()) continue;
            const rt::Ref& obj = v.asObject();
            if (v.ptr<rt::List>() || v.ptr<rt::Function>() || !seen.insert(obj.get()).second)
                continue;
            for (const std::string& f : obj->classInfo()->fieldAndPropertyNames())
                members.push_back({obj, nullptr, f});
        }
        return members;
    }

    // A body of a living actor, set moving before the updates, and where it was then.
    struct Moving {
        std::shared_ptr<models::Actor> actor;
        P2Body* body;
        P2Vec2 from;
    };

    // Sets the bodies of the living actors moving (the game's bodies are kinematic: they move by
    // their velocity only), back and forth from one case to the next.
    std::vector<Moving> setBodiesMoving() {
        static double vx = 1;
        vx = -vx;
        std::vector<Moving> moving;
        for (const auto& a : engine->allActors.values()) {
            P2Body* b = a && a->isAlive() ? a->body : nullptr;
            if (!b || b->getType() == P2Body::p2_staticBody) continue;
            b->setLinearVelocity(P2Vec2(vx, 0));
            moving.push_back({a, b, b->getPosition()});
        }
        return moving;
    }

    // The ids of the actors still alive whose bodies, awake, active and not paused, the engine's
    // world no longer lists or did not move.
    std::string notStepped(const std::vector<Moving>& moving) {
        std::set<const P2Body*> listed;
        if (engine->world) {
            for (P2Body* b = engine->world->getBodyList(); b && listed.insert(b).second;
                 b = b->getNext()) {
            }
        }
        std::string ids;
        for (const Moving& m : moving) {
            if (!m.actor->isAlive() || m.actor->body != m.body) continue;
            const P2Body* b = m.body;
            if (b->getType() == P2Body::p2_staticBody || !b->isAwake() || !b->isActive() ||
                b->isPaused())
                continue;
            if (!listed.count(b) ||
                (b->getPosition().x == m.from.x && b->getPosition().y == m.from.y))
                ids += " " + std::to_string(m.actor->ID);
        }
        return ids;
    }

    // A few display frames, each running a fixed step or two.
    void updates() {
        for (int i = 0; i < 3; ++i) frame(15);
    }
};

TEST_P(HostileEngineWrites, LeaveTheGameRunning) {
    const auto& [group, partsOnly] = GetParam();
    hostile::CaseWatch watch(std::chrono::seconds(20));
    // A key-state listener, as the game's levels add them: each step then polls the table.
    engine->addKeyListener(com::vennic::KeyListeners::State, rt::fn([](bool, bool) {}), "left");
    updates();
    std::vector<Member> members = roots(group);
    ASSERT_FALSE(members.empty());
    if (partsOnly) members = oneLevelDown(members);
    for (const Member& m : members) {
        const rt::FieldInfo* f = m.obj ? m.obj->classInfo()->findField(m.name) : nullptr;
        const rt::StaticFieldInfo* sf = m.obj ? nullptr : m.cls->findStaticField(m.name);
        if (f ? !f->set : !sf->set) continue;
        Value old;
        std::string thrown = hostile::escaped([&] { old = m.read(); });
        if (!thrown.empty()) {
            ADD_FAILURE() << m.what() << ": the read threw " << thrown;
            continue;
        }
        for (const hostile::Write& w : hostile::hostileValues(old)) {
            const std::string what = m.what() + " = " + w.text;
            watch.begin(what);
            thrown = hostile::escaped([&] { m.write(w.value); });
            if (!thrown.empty()) ADD_FAILURE() << what << ": the write threw " << thrown;
            const std::vector<Moving> moving = setBodiesMoving();
            thrown = hostile::escaped([&] { updates(); });
            if (!thrown.empty())
                ADD_FAILURE() << what << ": the engine's update threw " << thrown;
            else if (std::string ids = notStepped(moving); !ids.empty())
                ADD_FAILURE() << what << ": the world no longer steps the bodies of actors" << ids;
            thrown = hostile::escaped([&] { m.write(old); });
            if (!thrown.empty()) ADD_FAILURE() << what << ": writing back threw " << thrown;
            // A write to the frame clock can leave the step time owed far below zero, which would
            // stop the steps for every later case: each case starts with the clock in step.
            engine->acc = 0;
            engine->lastTime = clock;
        }
    }
}

std::string groupName(const ::testing::TestParamInfo<std::tuple<std::string, bool>>& info) {
    return std::get<0>(info.param) + (std::get<1>(info.param) ? "Parts" : "");
}

INSTANTIATE_TEST_SUITE_P(ByGroup, HostileEngineWrites,
                         ::testing::Combine(::testing::ValuesIn(kGroups), ::testing::Bool()),
                         groupName);

}  // namespace
