/*
 * Exercises the display list: child ordering and reparenting, stage-entry broadcasts, event
 * capture and bubbling, listener priority and snapshot rules, bounds-driven sizing, matrix
 * decomposition, and field access by name. Each test builds a small tree of named sprites, drives
 * it through the public calls and checks the result. Child order is often checked as a string of
 * names built by order(). Event order is checked by recording listener calls into a log and
 * comparing the sequence.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "kit/display/Bitmap.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/display/Transform.h"

using namespace kit;

namespace {

// Sprites get one-letter names so that order() can spell a container's child sequence as a short
// string.
SpriteRef named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->name = n;
    return s;
}

// Concatenates child names from index 0 upward, so "cab" means c is at the bottom of the stacking
// order.
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (const auto& ch : c.children()) s += ch->name;
    return s;
}

TEST(DisplayList, ChildOrderOperations) {
    auto root = named("r");
    auto a = named("a"), b = named("b"), c = named("c");
    root->addChild(a);
    root->addChild(b);
    // Inserting at index 0 pushes a and b up by one, turning a, b into c, a, b.
    root->addChildAt(c, 0);
    EXPECT_EQ(order(*root), "cab");
    // Moving c from index 0 to 2 shifts a and b down to fill the gap, giving "abc".
    root->setChildIndex(c, 2);
    EXPECT_EQ(order(*root), "abc");
    root->swapChildren(a, c);
    EXPECT_EQ(order(*root), "cba");
    EXPECT_EQ(root->getChildIndex(b), 1);
    EXPECT_EQ(root->getChildAt(0), c);
    // Index 3 is past the last of three children, and the lookup gives null rather than throwing.
    EXPECT_EQ(root->getChildAt(3), nullptr);
    EXPECT_EQ(root->getChildByName("a"), a);
    // c was at index 2 of "cba"; it is taken out and appended again, leaving b, a, c.
    root->addChild(c);  // re-adding moves to the top
    EXPECT_EQ(order(*root), "bac");
    EXPECT_EQ(root->removeChild(a), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(root->removeChild(a), nullptr);  // not a child: nothing happens
    EXPECT_EQ(order(*root), "bc");
    EXPECT_EQ(root->getChildIndex(a), -1);
}

TEST(DisplayList, AddingMovesBetweenParentsAndRefusesCycles) {
    auto p1 = named("p"), p2 = named("q"), kid = named("k"), grandkid = named("g");
    p1->addChild(kid);
    kid->addChild(grandkid);
    // Adding kid to p2 detaches it from p1 first, and grandkid travels with it.
    p2->addChild(kid);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(kid->parent(), p2.get());
    EXPECT_TRUE(p2->contains(grandkid));
    // contains counts the container itself as well as its descendants.
    EXPECT_TRUE(p2->contains(p2));
    EXPECT_FALSE(p1->contains(grandkid));
    // p2 is an ancestor of grandkid, so making it grandkid's child would close a loop.
    EXPECT_THROW(grandkid->addChild(p2), std::invalid_argument);
    EXPECT_THROW(kid->addChild(kid), std::invalid_argument);
    // p2 has one child, so the valid insertion indices are 0 and 1, and 5 is out of range.
    EXPECT_THROW(p2->addChildAt(named("x"), 5), std::out_of_range);
    // With one child, the only valid index for setChildIndex is 0.
    EXPECT_THROW(p2->setChildIndex(kid, 1), std::out_of_range);
    // p1 is not a child of p2, which counts as an argument error rather than a range error.
    EXPECT_THROW(p2->setChildIndex(p1, 0), std::invalid_argument);
}

TEST(DisplayList, StageEventsReachEveryDescendantOnceWhenOnStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = named("b"), leaf = named("l");
    branch->addChild(leaf);
    std::vector<std::string> log;
    // branch and leaf each get one listener per stage event type, and each listener logs the
    // object's name followed by the event type, e.g. "b" + "addedToStage".
    for (auto& o : {branch, leaf})
        for (const auto* t : {&Event::ADDED_TO_STAGE, &Event::REMOVED_FROM_STAGE})
            o->addEventListener(
                *t, rt::fn([&log, name = o->name](EventRef e) { log.push_back(name + e->type); }));
    auto off = named("off");
    // off has no stage, so attaching branch under it must broadcast nothing.
    off->addChild(branch);  // not on the stage: no stage events
    EXPECT_TRUE(log.empty());
    stage->addChild(off);
    // The parent is told before its child, because the broadcast walks the subtree top-down once;
    // off itself has no listener.
    EXPECT_EQ(log, (std::vector<std::string>{"baddedToStage", "laddedToStage"}));
    EXPECT_EQ(leaf->stage(), stage.get());
    log.clear();
    stage->removeChild(off);
    EXPECT_EQ(log, (std::vector<std::string>{"bremovedFromStage", "lremovedFromStage"}));
    EXPECT_EQ(leaf->stage(), nullptr);
}

// A listener that puts more objects on the stage starts a broadcast inside the running one; both
// reach every object they began with, in order.
TEST(DisplayList, StageEventsNestWhenListenersAddObjects) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto root = named("r"), a = named("a"), b = named("b"), c = named("c");
    auto extra = named("x"), extraKid = named("y"), extraKid2 = named("z");
    for (auto& k : {a, b, c}) root->addChild(k);
    extra->addChild(extraKid);
    extra->addChild(extraKid2);
    std::string log;
    for (auto& o : {root, a, b, c, extra, extraKid, extraKid2})
        o->addEventListener(Event::ADDED_TO_STAGE,
                            rt::fn([&log, name = o->name](EventRef) { log += name; }));
    // Only a has this second listener, and the parent check keeps it from adding extra again on
    // later broadcasts.
    a->addEventListener(Event::ADDED_TO_STAGE, rt::fn([&stage, &extra](EventRef) {
                            if (!extra->parent()) stage->addChild(extra);
                        }));
    stage->addChild(root);
    // r and a are logged first. Then a's listener puts extra on the stage, and its full walk x, y,
    // z runs before the outer walk resumes at b and c.
    EXPECT_EQ(log, "raxyzbc");
    // Off and on again: the same walk, now without the nested one.
    stage->removeChild(root);
    log.clear();
    // extra is still on the stage from the first pass, so a's listener adds nothing and only
    // root's subtree is walked.
    stage->addChild(root);
    EXPECT_EQ(log, "rabc");
}

TEST(DisplayList, EventsCaptureAndBubbleThroughParents) {
    auto top = named("t"), mid = named("m"), low = named("l");
    top->addChild(mid);
    mid->addChild(low);
    std::vector<std::string> log;
    // Registers a listener that logs the object's name, a "c" for capture listeners, and the event
    // phase number.
    auto listen = [&](const SpriteRef& o, bool capture) {
        o->addEventListener(
            "ping", rt::fn([&log, name = o->name, capture](EventRef e) {
                log.push_back(name + (capture ? "c" : "") + std::to_string(e->eventPhase));
            }),
            capture);
    };
    for (auto& o : {top, mid, low}) {
        listen(o, true);
        listen(o, false);
    }
    low->dispatchEvent(std::make_shared<Event>("ping", true));
    // Capture listeners fire on the ancestors top-down in phase 1, then the target's non-capture
    // listener fires in phase 2, then bubbling goes back up in phase 3. low's capture listener
    // does not fire because low is the target.
    EXPECT_EQ(log, (std::vector<std::string>{"tc1", "mc1", "l2", "m3", "t3"}));
    log.clear();
    low->dispatchEvent(std::make_shared<Event>("ping", false));
    // A non-bubbling event still passes through the capture phase but stops at the target.
    EXPECT_EQ(log, (std::vector<std::string>{"tc1", "mc1", "l2"}));
}

TEST(DisplayList, ListenersRunByPriorityAndAreRemovedByIdentity) {
    auto d = std::make_shared<EventDispatcher>();
    std::string log;
    auto a = rt::fn([&](EventRef) { log += "a"; });
    auto b = rt::fn([&](EventRef) { log += "b"; });
    auto c = rt::fn([&](EventRef) { log += "c"; });
    d->addEventListener("x", a);
    // Priority 2 outranks the default of the others, so b runs first, while a and c keep their add
    // order.
    d->addEventListener("x", b, false, 2);
    d->addEventListener("x", c);
    d->addEventListener("x", a);  // already there: not added twice
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(log, "bac");
    // Removal matches the same function object that was added.
    d->removeEventListener("x", b);
    log.clear();
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(log, "ac");
    EXPECT_TRUE(d->hasEventListener("x"));
    EXPECT_FALSE(d->hasEventListener("y"));
}

TEST(DisplayList, ListenerChangesDuringDispatchFollowTheSnapshot) {
    auto d = std::make_shared<EventDispatcher>();
    std::string log;
    rt::FunctionRef second = rt::fn([&](EventRef) { log += "2"; });
    rt::FunctionRef late = rt::fn([&](EventRef) { log += "L"; });
    rt::FunctionRef first = rt::fn([&](EventRef) {
        log += "1";
        d->removeEventListener("x", second);
        d->addEventListener("x", late);
    });
    d->addEventListener("x", first);
    d->addEventListener("x", second);
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(log, "1");  // removed one skipped, added one waits for the next dispatch
    d->dispatchEvent(std::make_shared<Event>("x"));
    // late, added during the first dispatch, is in the snapshot now and runs after first, so the
    // log grows by "1L".
    EXPECT_EQ(log, "11L");
}

TEST(DisplayList, SizeFollowsContentScaleAndRotation) {
    auto s = std::make_shared<Sprite>();
    s->graphics->beginFill(0xFF0000);
    // The rectangle starts at (10, 10), but width and height measure the content's extent of 40 by
    // 20, not its distance from the origin.
    s->graphics->drawRect(10, 10, 40, 20);
    EXPECT_DOUBLE_EQ(s->getWidth(), 40);
    EXPECT_DOUBLE_EQ(s->getHeight(), 20);
    // A target width of 80 over a content width of 40 gives scaleX 2.
    s->setWidth(80);
    EXPECT_DOUBLE_EQ(s->scaleX, 2);
    s->scaleX = 1;
    s->rotation = 90;
    // A quarter turn swaps the extents, so the width becomes the old height of 20.
    EXPECT_NEAR(s->getWidth(), 20, 1e-9);
    EXPECT_NEAR(s->getHeight(), 40, 1e-9);
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(50);  // nothing to scale
    EXPECT_EQ(empty->scaleX, 1);
    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(26, 37));
    auto holder = std::make_shared<Sprite>();
    holder->addChild(bmp);
    bmp->x = 4;
    bmp->scaleY = 2;
    // The bitmap's x offset of 4 moves the holder's bounds but does not widen them, so the width
    // stays 26; scaleY 2 doubles 37 to 74.
    EXPECT_DOUBLE_EQ(holder->getWidth(), 26);
    EXPECT_DOUBLE_EQ(holder->getHeight(), 74);
    // The scroll rect crops the holder to 10 wide, replacing the 26 measured from its content.
    holder->setScrollRect(std::make_shared<Rectangle>(0, 0, 10, 5));
    EXPECT_DOUBLE_EQ(holder->getWidth(), 10);
}

TEST(DisplayList, TransformMatrixRoundTripsAndMapsPoints) {
    auto parent = std::make_shared<Sprite>();
    auto s = std::make_shared<Sprite>();
    parent->addChild(s);
    parent->x = 100;
    auto m = std::make_shared<Matrix>();
    m->scale(2, 3);
    m->rotate(std::numbers::pi / 2);
    m->translate(5, 6);
    // Setting the matrix decomposes it back into the x, y, rotation and scale fields.
    s->transform()->setMatrix(m);
    EXPECT_DOUBLE_EQ(s->x, 5);
    EXPECT_DOUBLE_EQ(s->y, 6);
    EXPECT_NEAR(s->rotation, 90, 1e-9);
    EXPECT_NEAR(s->scaleX, 2, 1e-9);
    EXPECT_NEAR(s->scaleY, 3, 1e-9);
    // getMatrix rebuilds the matrix from those fields, and the result must match the original.
    auto back = s->transform()->getMatrix();
    EXPECT_NEAR(back->a, m->a, 1e-9);
    EXPECT_NEAR(back->b, m->b, 1e-9);
    EXPECT_NEAR(back->c, m->c, 1e-9);
    EXPECT_NEAR(back->d, m->d, 1e-9);
    // (1, 0) -> scaled (2, 0) -> rotated clockwise (0, 2) -> +(5, 6) -> parent +(100, 0)
    auto g = s->localToGlobal(Point(1, 0));
    EXPECT_NEAR(g->x, 105, 1e-9);
    EXPECT_NEAR(g->y, 8, 1e-9);
    auto l = s->globalToLocal(*g);
    EXPECT_NEAR(l->x, 1, 1e-9);
    EXPECT_NEAR(l->y, 0, 1e-9);
    // A mirrored matrix keeps its handedness.
    s->transform()->setMatrix(std::make_shared<Matrix>(-1, 0, 0, 1, 0, 0));
    auto mirrored = s->transform()->getMatrix();
    EXPECT_NEAR(mirrored->a, -1, 1e-9);
    EXPECT_NEAR(mirrored->d, 1, 1e-9);
}

TEST(DisplayList, FieldsAreReachableByName) {
    auto s = std::make_shared<Sprite>();
    rt::setField(*s, "alpha", rt::Value(0.5));
    // An integer Value is stored into the numeric x field and reads back as 3.
    rt::setField(*s, "x", rt::Value(3));
    rt::setField(*s, "scaleX", rt::Value(2.0));
    rt::setField(*s, "rotation", rt::Value(45.0));
    EXPECT_EQ(s->alpha, 0.5);
    EXPECT_EQ(s->x, 3);
    EXPECT_EQ(s->scaleX, 2);
    EXPECT_EQ(rt::getField(*s, "rotation").number(), 45);
    // A Sprite wrapped in a Value counts as an instance of the DisplayObject class.
    EXPECT_TRUE(rt::isInstance(rt::Value(s), DisplayObject::staticClass()));
}

}  // namespace
