/*
 * Checks that plain structs with no rt::Object base work by name once described through boxes:
 * they are created by name, their fields are read and written, their methods are called, and a
 * subclass box converts to its base pointer. A box of a struct member aliases that member and
 * keeps its owner alive. Converting a pointer shares the instance, while converting a value copies
 * it. SetUp registers the boxed classes before each test.
 */
#include <gtest/gtest.h>

#include "rt/Runtime.h"

using rt::Value;

// Plain classes, not Objects, described through boxes.
namespace plain {

struct Point {
    double x = 0;
    double y = 0;
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}
    double dot(const Point& o) const { return x * o.x + y * o.y; }
};

struct Shape {
    virtual ~Shape() = default;
    int32_t kind = 0;
    Point origin;
};

struct Circle : Shape {
    double radius = 0;
    explicit Circle(double r) : radius(r) { kind = 1; }
    // Uses 3.0 in place of pi so results are exact: radius 2 gives 3 × 2 × 2 = 12.0, as the
    // subclass test expects.
    double area() const { return 3.0 * radius * radius; }
};

struct Holder {
    Shape* shape = nullptr;
    // Answers the shape's kind, or -1 for null, so a test can tell a refused conversion from a
    // real shape.
    double measure(Shape* s) { return s ? s->kind : -1.0; }
};

RT_BOXED(Point, Point)
RT_BOXED(Shape, Shape)
RT_BOXED(Circle, Shape)
RT_BOXED(Holder, Holder)

RT_DEFINE_BOXED(Point, "plain.Point", rt::Object) {
    c.ctor<double, double>();
    c.field("x", &Point::x);
    c.field("y", &Point::y);
    c.method("dot", &Point::dot);
}
RT_DEFINE_BOXED(Shape, "plain.Shape", rt::Object) {
    c.field("kind", &Shape::kind);
    c.field("origin", &Shape::origin);
}
RT_DEFINE_BOXED(Circle, "plain.Circle", Shape) {
    c.ctor<double>();
    c.field("radius", &Circle::radius);
    c.method("area", &Circle::area);
}
RT_DEFINE_BOXED(Holder, "plain.Holder", rt::Object) {
    c.ctor<>();
    c.field("shape", &Holder::shape);
    c.method("measure", &Holder::measure);
}

}  // namespace plain

namespace {

struct BoxTest : ::testing::Test {
    void SetUp() override { rt::registerClasses<plain::Point, plain::Circle, plain::Holder>(); }
};

TEST_F(BoxTest, CreatedByNameReadWrittenAndCalled) {
    // Value(4) is an integer passed where the constructor takes a double, so the by-name call has
    // to convert it.
    rt::Ref p = rt::createInstance("plain.Point", {Value(3.0), Value(4)});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->classInfo()->name(), "plain.Point");
    EXPECT_EQ(rt::getField(*p, "x").number(), 3.0);
    rt::setField(*p, "y", Value(5.0));
    EXPECT_EQ(rt::Conv<plain::Point*>::from(Value(p))->y, 5.0);
    Value q = rt::Conv<plain::Point>::to(plain::Point(2, 1));
    // After y is set to 5, (3, 5) · (2, 1) = 6 + 5 = 11.
    EXPECT_EQ(rt::callMethod(*p, "dot", std::vector<Value>{q}).number(), 11.0);
    // Only the two registered fields are listed, in registration order; the method dot is not
    // among them.
    EXPECT_EQ(rt::fieldNames(*p), (std::vector<std::string>{"x", "y"}));
}

TEST_F(BoxTest, SubclassReachesBaseMembersAndConvertsToBasePointer) {
    rt::Ref circle = rt::createInstance("plain.Circle", {Value(2.0)});
    ASSERT_TRUE(circle);
    EXPECT_TRUE(rt::isInstance(*circle, rt::classOf<plain::Shape>()));
    EXPECT_EQ(rt::getField(*circle, "kind").asInt(), 1);
    EXPECT_EQ(rt::callMethod(*circle, "area", {}).number(), 12.0);

    rt::Ref holder = rt::createInstance("plain.Holder", {});
    rt::setField(*holder, "shape", Value(circle));
    plain::Holder* h = rt::Conv<plain::Holder*>::from(Value(holder));
    ASSERT_NE(h->shape, nullptr);
    EXPECT_EQ(static_cast<plain::Circle*>(h->shape)->radius, 2.0);
    std::vector<Value> args{Value(circle)};
    EXPECT_EQ(rt::callMethod(*holder, "measure", args).number(), 1.0);

    // A box of another class does not pass for a shape.
    rt::Ref point = rt::createInstance("plain.Point", {});
    rt::setField(*holder, "shape", Value(point));
    // The write of a Point box leaves the pointer null, so measure later answers -1.
    EXPECT_EQ(h->shape, nullptr);
    args = {Value(point)};
    EXPECT_EQ(rt::callMethod(*holder, "measure", args).number(), -1.0);
}

TEST_F(BoxTest, BoxedFieldAliasesTheMemberAndKeepsItsOwnerAlive) {
    Value origin;
    std::weak_ptr<rt::Object> weakCircle;
    {
        rt::Ref circle = rt::createInstance("plain.Circle", {Value(1.0)});
        weakCircle = circle;
        origin = rt::getField(*circle, "origin");
        ASSERT_TRUE(origin.isObject());
        // Writing x through the origin box changes the circle's own member, which shows the box
        // aliases the member rather than copying it.
        rt::setField(*origin.asObject(), "x", Value(7.0));
        EXPECT_EQ(rt::Conv<plain::Circle*>::from(Value(circle))->origin.x, 7.0);
    }
    // The circle's box is gone but the circle itself lives on while its member is referenced.
    EXPECT_TRUE(weakCircle.expired());
    // This read works only because the origin box still holds the circle alive.
    EXPECT_EQ(rt::getField(*origin.asObject(), "x").number(), 7.0);
}

TEST_F(BoxTest, BorrowedInstanceIsSharedNotCopiedAndNullStaysNull) {
    plain::Circle owned(3.0);
    // The box carries the pointer's static type, Shape, not Circle, and writes through it reach
    // the stack object owned.
    Value v = rt::Conv<plain::Shape*>::to(&owned);
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.asObject()->classInfo()->name(), "plain.Shape");
    rt::setField(*v.asObject(), "kind", Value(9));
    EXPECT_EQ(owned.kind, 9);
    EXPECT_TRUE(rt::Conv<plain::Shape*>::to(nullptr).isNull());
    // A value conversion copies: later writes do not reach the source.
    plain::Point src(1, 2);
    Value copy = rt::Conv<plain::Point>::to(src);
    rt::setField(*copy.asObject(), "x", Value(5.0));
    EXPECT_EQ(src.x, 1.0);
    // A text that is not a Point converts to a default-constructed Point, so x reads 0.
    EXPECT_EQ(rt::Conv<plain::Point>::from(Value("text")).x, 0.0);
}

}  // namespace
