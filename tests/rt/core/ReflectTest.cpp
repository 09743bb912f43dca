/*
 * Describes demo classes with RT_CLASS and RT_DEFINE_CLASS and checks reflection by name. It
 * covers creating instances by class name, with short argument lists padded with null, and reading
 * or writing fields through value converters. It also covers calling methods and statics with
 * missing or extra arguments, properties reached through getters and setters, and how tables,
 * shared vectors, sets and plain pointers convert to Values. Misses and writes to read-only
 * members must leave exactly one trace line and change nothing. The fixture registers all four
 * classes before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "rt/Runtime.h"

using rt::Value;

namespace demo {

// Registers id and the virtual hello but no constructor, so creating demo.Base by name fails with
// a trace.
class Base : public rt::Object {
    RT_CLASS(Base)
public:
    int32_t id = 0;
    virtual std::string hello() { return "base"; }
};

class Owner : public rt::Object {
    RT_CLASS(Owner)
};

// Shaped like a behaviour script: created by name with (Int, null) for scenes and
// (Int, owner, null) for actors.
class Script : public Base {
    RT_CLASS(Script)
public:
    // n, second and third are not registered as fields, so fieldNames never lists them.
    Script(int32_t n, Value second, Value third)
        : n(n), second(std::move(second)), third(std::move(third)) {}
    int32_t n;
    Value second, third;
    int32_t count = 0;
    double speed = 0;
    bool flag = false;
    std::string label;
    std::shared_ptr<Owner> owner;
    rt::FunctionRef onHit;
    std::string hello() override { return "script"; }
    // Called by name, a is converted to Int and b to Float before the call.
    double add(int32_t a, double b) { return a + b; }
    void touch() { ++count; }
    static int32_t twice(int32_t v) { return 2 * v; }
    // Registered as a static field; it starts at 5 and is written by setStatic further down.
    static int32_t counter;
};
int32_t Script::counter = 5;

// The body receives the builder c; fieldNames of a Script lists Base's id first and onHit last.
RT_DEFINE_CLASS(Base, "demo.Base", rt::Object) {
    c.field("id", &Base::id);
    c.method("hello", &Base::hello);
}
RT_DEFINE_CLASS(Owner, "demo.Owner", rt::Object) {
    c.ctor<>();
}
RT_DEFINE_CLASS(Script, "demo.Script", Base) {
    c.ctor<int32_t, Value, Value>();
    c.field("count", &Script::count);
    c.field("speed", &Script::speed);
    c.field("flag", &Script::flag);
    c.field("label", &Script::label);
    c.field("owner", &Script::owner);
    c.field("onHit", &Script::onHit);
    c.method("add", &Script::add);
    c.method("touch", &Script::touch);
    c.staticMethod("twice", &Script::twice);
    c.staticField("counter", &Script::counter);
}

// Properties over accessors that do more than store: the setter clamps and counts its calls,
// so a write that bypassed it would show.
class Gauge : public rt::Object {
    RT_CLASS(Gauge)
public:
    // The only stored field registered for Gauge, so it is all that fieldNames returns.
    int32_t _level = 0;
    std::string _name = "gauge";
    int32_t setterCalls = 0;
    int32_t get_level() const { return _level; }
    // Counts each call and stores the value clamped to 0..10, so 25 stores 10 and -3 stores 0.
    int32_t set_level(int32_t v) {
        ++setterCalls;
        return _level = std::clamp(v, 0, 10);
    }
    std::string get_name() const { return _name; }
    double get_half() const { return _level / 2.0; }
    static constexpr int32_t MAX = 10;
    static int32_t made;
};
int32_t Gauge::made = 2;
// Setter outside the class: it takes the object first, counts on the same counter and stores the
// name in brackets.
std::string renameOf(Gauge& g, const std::string& n) {
    ++g.setterCalls;
    return g._name = "[" + n + "]";
}

// half is a property with only a getter, and made is a static property with only a getter, so
// writing either by name is refused and traced as read-only, like the constant MAX.
RT_DEFINE_CLASS(Gauge, "demo.Gauge", rt::Object) {
    c.ctor<>();
    c.field("_level", &Gauge::_level);
    c.property("level", &Gauge::get_level, &Gauge::set_level);
    c.property("name", &Gauge::get_name, &renameOf);
    c.property("half", &Gauge::get_half);
    c.staticField("MAX", &Gauge::MAX);
    // Reads 2 * 10 = 20 while Gauge::made stays 2.
    c.staticProperty("made", [] { return Gauge::made * 10; });
}

}  // namespace demo

class Reflect : public ::testing::Test {
protected:
    void SetUp() override {
        rt::registerClasses<demo::Base, demo::Owner, demo::Script, demo::Gauge>();
    }
};

TEST_F(Reflect, CreateByNameWithBothScriptShapes) {
    rt::TraceCapture trace;
    const rt::ClassInfo* cls = rt::resolveClass("demo.Script");
    ASSERT_NE(cls, nullptr);
    // createInstance also takes a ClassInfo and an argument list; Owner's default constructor
    // needs no arguments.
    auto owner = rt::createInstance(*rt::resolveClass("demo.Owner"), {});

    auto scene = rt::createInstance("demo.Script", {Value(0), Value()});
    // The actor shape passes the owner Value as second, and the missing third becomes null.
    auto actor = rt::createInstance(*cls, {Value(0), Value(owner), Value()});
    auto* s = dynamic_cast<demo::Script*>(scene.get());
    auto* a = dynamic_cast<demo::Script*>(actor.get());
    ASSERT_TRUE(s && a);
    EXPECT_TRUE(s->second.isNull());
    EXPECT_TRUE(s->third.isNull()) << "missing arguments are null";
    EXPECT_EQ(a->second.as<rt::Object>(), owner);

    // A miss by resolveClass returns nullptr without tracing, which the empty-trace check at the
    // end confirms.
    EXPECT_EQ(rt::resolveClass("demo.Missing"), nullptr) << "a lookup alone is a quiet question";
    EXPECT_TRUE(rt::isInstance(Value(scene), demo::Base::staticClass()));
    EXPECT_FALSE(rt::isInstance(Value(owner), demo::Base::staticClass()));
    EXPECT_FALSE(rt::isInstance(Value(3), demo::Base::staticClass()));
    // gtest evaluates a streamed message only when the check fails, so front() is read only when
    // lines is non-empty.
    EXPECT_TRUE(trace.lines().empty()) << trace.lines().front().message;
}

TEST_F(Reflect, FieldsSetByNameGoThroughConverters) {
    rt::TraceCapture trace;
    auto obj = rt::createInstance(demo::Script::staticClass(), {});
    auto& s = dynamic_cast<demo::Script&>(*obj);
    const struct {
        const char* field;
        Value given;
        Value read;
    } cases[] = {
        {"count", Value(3.9), Value(3)},
        {"count", Value(-3.9), Value(-3)},
        {"count", Value(), Value(0)},
        {"count", Value(std::nan("")), Value(0)},
        {"count", Value(1e12), Value(2147483647)},
        {"speed", Value(4), Value(4.0)},
        {"speed", Value(), Value(0.0)},
        {"flag", Value(true), Value(true)},
        {"label", Value(96.0), Value("96")},
        {"label", Value(), Value("")},
        {"id", Value(7), Value(7)},  // inherited field
    };
    // Each row writes through setField and reads back. Float to Int truncates toward zero (3.9
    // gives 3, -3.9 gives -3), null and NaN give 0, and 1e12 saturates at 2147483647. Null to Text
    // gives "", and 96.0 becomes "96" as in toText.
    for (const auto& c : cases) {
        rt::setField(s, c.field, c.given);
        Value got = rt::getField(s, c.field);
        // dynEquals treats Int 4 and Float 4.0 as equal, so the kinds are checked separately after
        // the loop.
        EXPECT_TRUE(rt::dynEquals(got, c.read))
            << c.field << " given " << rt::toText(c.given) << " read " << rt::toText(got);
    }
    EXPECT_TRUE(rt::getField(s, "count").isInt());
    EXPECT_TRUE(rt::getField(s, "speed").isFloat());

    auto owner = rt::createInstance(demo::Owner::staticClass(), {});
    rt::setField(s, "owner", Value(owner));
    EXPECT_EQ(s.owner, owner);
    // A List put into an Owner field does not match the field's class and is stored as null.
    rt::setField(s, "owner", Value(rt::List::make()));
    EXPECT_EQ(s.owner, nullptr) << "a wrong class becomes null";

    EXPECT_TRUE(rt::getField(s, "never").isNull()) << "an unknown name reads as null, quietly";
    auto names = rt::fieldNames(s);
    // Fields of the base class come first.
    EXPECT_EQ(names.front(), "id") << "base fields first";
    EXPECT_EQ(names.back(), "onHit");
    EXPECT_TRUE(trace.lines().empty()) << trace.lines().front().message;
}

// The engine's own tables cross the by-name boundary as copies: an ordered table as a map in its
// own insertion order (not key order), a shared list as a list of its own, a set as a list.
TEST_F(Reflect, TablesAndSetsCrossAsCopiesInTheirOrder) {
    rt::OrderedTable<int32_t, std::string> table;
    for (int32_t k : {30, 10, 20}) table.set(k, std::string("v").append(std::to_string(k)));
    // Conv<T>::to turns the table into an IntMap Value, and Conv<T>::from turns a Value back into
    // a table.
    Value v = rt::Conv<decltype(table)>::to(table);
    auto map = v.as<rt::IntMap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->keys(), (std::vector<int32_t>{30, 10, 20}));
    map->set(5, Value("v5"));
    EXPECT_FALSE(table.has(5)) << "the map read is a copy";
    // from reads the map in its own order, so the 5 added to the map comes last.
    auto back = rt::Conv<decltype(table)>::from(v);
    EXPECT_EQ(back.keys(), (std::vector<int32_t>{30, 10, 20, 5}));
    EXPECT_EQ(back.get(20), "v20");
    // A Value that is not a map gives an empty table.
    EXPECT_TRUE(rt::Conv<decltype(table)>::from(Value(rt::List::make())).empty());

    auto shared = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
    Value list = rt::Conv<decltype(shared)>::to(shared);
    list.as<rt::List>()->push(Value(3));
    EXPECT_EQ(shared->size(), 2u) << "the list read is a copy";
    EXPECT_EQ(*rt::Conv<decltype(shared)>::from(list), (std::vector<int32_t>{1, 2, 3}));
    // A null Value gives a null shared pointer.
    EXPECT_EQ(rt::Conv<decltype(shared)>::from(Value()), nullptr);

    auto list2 = rt::List::make();
    for (int32_t id : {4, 4, 7}) list2->push(Value(id));
    // Duplicates collapse: 4, 4, 7 becomes {4, 7}, which converts back to a list of two.
    auto set = rt::Conv<std::unordered_set<int32_t>>::from(Value(list2));
    EXPECT_EQ(set, (std::unordered_set<int32_t>{4, 7}));
    EXPECT_EQ(rt::Conv<std::unordered_set<int32_t>>::to(set).as<rt::List>()->items().size(), 2u);
}

// A plain pointer to an object of a described class crosses as that object itself, and one whose
// object no shared pointer holds (a member, a local) as null.
TEST_F(Reflect, PlainPointersCrossAsTheObjectItself) {
    auto owner = std::make_shared<demo::Owner>();
    const demo::Owner* constOwner = owner.get();
    // to finds the shared pointer that owns the object, so the Value holds the very object owner
    // points at.
    EXPECT_EQ(rt::Conv<demo::Owner*>::to(owner.get()).asObject(), owner);
    EXPECT_EQ(rt::Conv<const demo::Owner*>::to(constOwner).asObject(), owner);
    EXPECT_EQ(rt::Conv<demo::Owner*>::from(Value(owner)), owner.get());
    demo::Owner unheld;
    // An object on the stack has no owning shared pointer and converts to null.
    EXPECT_TRUE(rt::Conv<demo::Owner*>::to(&unheld).isNull());
    EXPECT_TRUE(rt::Conv<demo::Owner*>::to(nullptr).isNull());
}

// A by-name operation that finds nothing says so in one trace line naming what was looked for
// and where, and changes nothing.
TEST_F(Reflect, MissesByNameAreTracedAndChangeNothing) {
    auto obj = rt::createInstance(demo::Script::staticClass(), {});
    auto& s = dynamic_cast<demo::Script&>(*obj);
    const auto fieldsBefore = rt::fieldNames(s);
    const struct {
        const char* what;
        std::function<Value()> run;
        std::vector<std::string> named;  // texts the trace line must hold
    } cases[] = {
        {"set an undeclared field",
         [&] {
             rt::setField(s, "sped", Value(3.0));
             return Value();
         },
         {"\"sped\"", "demo.Script"}},
        {"call an unknown method",
         [&] { return rt::callMethod(s, "jump", {}); },
         {"\"jump\"", "demo.Script"}},
        {"call a Function field that holds nothing",
         [&] { return rt::callMethod(s, "onHit", {}); },
         {"\"onHit\"", "demo.Script"}},
        {"make a class that does not exist",
         [] { return Value(rt::createInstance("demo.Missing", {Value(1)})); },
         {"\"demo.Missing\""}},
        {"make a class without a constructor",
         [] { return Value(rt::createInstance("demo.Base", {})); },
         {"demo.Base"}},
    };
    // Each case has its own capture, so the one line must come from that call. It must be under
    // "ClassInfo" and hold each listed text: the quoted name, and the class where one is given.
    for (const auto& c : cases) {
        rt::TraceCapture trace;
        EXPECT_TRUE(c.run().isNull()) << c.what;
        ASSERT_EQ(trace.lines().size(), 1u) << c.what;
        EXPECT_EQ(trace.lines()[0].unit, "ClassInfo") << c.what;
        for (const auto& text : c.named)
            EXPECT_TRUE(trace.contains(text)) << c.what << ": " << trace.lines()[0].message;
    }
    EXPECT_EQ(rt::fieldNames(s), fieldsBefore) << "nothing was added";
    EXPECT_FALSE(rt::hasField(s, "sped"));
    EXPECT_TRUE(rt::getField(s, "sped").isNull());
    // "sped" is one letter short of "speed", and the write did not reach speed.
    EXPECT_EQ(s.speed, 0) << "a near miss does not reach a declared field";
}

TEST_F(Reflect, MethodsByNameWithMissingAndExtraArguments) {
    rt::TraceCapture trace;
    auto obj = rt::createInstance(demo::Script::staticClass(), {Value(1)});
    Value args3[] = {Value(2), Value(0.5), Value("extra")};
    // The extra third argument is ignored: 2 + 0.5 = 2.5.
    EXPECT_EQ(rt::callMethod(*obj, "add", args3).asFloat(), 2.5);
    Value args1[] = {Value(2.9)};
    // 2.9 truncates to Int 2 and the missing b reads as 0, giving 2.0.
    EXPECT_EQ(rt::callMethod(*obj, "add", args1).asFloat(), 2.0)
        << "Float to Int truncates, missing is 0";
    EXPECT_TRUE(rt::callMethod(*obj, "touch", {}).isNull()) << "void gives null";
    EXPECT_EQ(dynamic_cast<demo::Script&>(*obj).count, 1);
    EXPECT_EQ(rt::callMethod(*obj, "hello", {}).asText(), "script") << "virtual dispatch";
    // arity counts the declared parameters, not the arguments passed.
    EXPECT_EQ(obj->classInfo()->findMethod("add")->arity, 2);

    // A Function-valued field is called like a method and is a member like one.
    std::vector<Value> heard;
    rt::setField(*obj, "onHit", Value(rt::fn([&heard](Value v) { heard.push_back(v); })));
    Value hit[] = {Value("wall")};
    rt::callMethod(*obj, "onHit", hit);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].asText(), "wall");
    // getMember finds a Function-valued field the way it finds a method.
    ASSERT_TRUE(rt::getMember(obj, "onHit"));

    auto m1 = rt::getMember(obj, "touch");
    auto m2 = rt::getMember(obj, "touch");
    ASSERT_TRUE(m1 && m2);
    // Binding touch twice on one object gives equal values; bindings on another object differ.
    EXPECT_TRUE(rt::dynEquals(Value(m1), Value(m2))) << "bound methods of one object are equal";
    auto other = rt::createInstance(demo::Script::staticClass(), {});
    EXPECT_FALSE(rt::dynEquals(Value(m1), Value(rt::getMember(other, "touch"))));
    // Calling the bound method acts on obj, so count goes from 1 to 2.
    m1->call({});
    EXPECT_EQ(dynamic_cast<demo::Script&>(*obj).count, 2);

    const auto& cls = demo::Script::staticClass();
    Value v[] = {Value(21)};
    EXPECT_EQ(rt::callStatic(cls, "twice", v).asInt(), 42);
    EXPECT_EQ(rt::getStatic(cls, "counter").asInt(), 5);
    // 6.7 truncates to 6 on its way into the Int static.
    rt::setStatic(cls, "counter", Value(6.7));
    EXPECT_EQ(demo::Script::counter, 6);
    EXPECT_TRUE(rt::hasStaticMethod(cls, "twice"));
    EXPECT_FALSE(rt::hasStaticMethod(cls, "main"));
    EXPECT_TRUE(trace.lines().empty()) << trace.lines().front().message;
}

TEST_F(Reflect, PropertiesReadThroughGetterAndWriteThroughSetter) {
    auto obj = rt::createInstance("demo.Gauge", {});
    auto& g = dynamic_cast<demo::Gauge&>(*obj);
    const struct {
        const char* property;
        Value given;
        Value read;
    } cases[] = {
        {"level", Value(4), Value(4)},
        {"level", Value(25.7), Value(10)},  // converted to Int, then clamped by the setter
        {"level", Value(-3), Value(0)},
        {"name", Value("dial"), Value("[dial]")},  // a free-function setter
        {"name", Value(), Value("[]")},
    };
    // The number of setter calls expected so far, one per row.
    int32_t calls = 0;
    for (const auto& c : cases) {
        rt::TraceCapture trace;
        rt::setField(g, c.property, c.given);
        // Both setters bump setterCalls, so each row must add exactly one.
        EXPECT_EQ(g.setterCalls, ++calls) << c.property << ": the write went through the setter";
        Value got = rt::getField(g, c.property);
        EXPECT_TRUE(rt::dynEquals(got, c.read))
            << c.property << " given " << rt::toText(c.given) << " read " << rt::toText(got);
        EXPECT_TRUE(trace.lines().empty()) << trace.lines().front().message;
    }
    // Written directly, past the setter; half then reads 7 / 2.0 = 3.5.
    g._level = 7;
    EXPECT_EQ(rt::getField(g, "level").asInt(), 7) << "the getter reads the stored value";
    EXPECT_EQ(rt::getField(g, "half").asFloat(), 3.5);
    EXPECT_TRUE(rt::hasField(g, "level"));
    EXPECT_EQ(rt::fieldNames(g), std::vector<std::string>{"_level"})
        << "properties are not stored fields";
}

TEST_F(Reflect, WritingAReadOnlyMemberIsTracedAndChangesNothing) {
    auto obj = rt::createInstance("demo.Gauge", {});
    auto& g = dynamic_cast<demo::Gauge&>(*obj);
    // With the level at 4, half reads 4 / 2.0 = 2.0, the value its row expects to stay.
    g._level = 4;
    const auto& cls = demo::Gauge::staticClass();
    EXPECT_EQ(rt::getStatic(cls, "MAX").asInt(), 10) << "a constant reads by name";
    EXPECT_EQ(rt::getStatic(cls, "made").asInt(), 20) << "a static property reads its getter";
    const struct {
        const char* name;
        std::function<void()> write;
        std::function<Value()> read;
        Value unchanged;
    } cases[] = {
        {"half", [&] { rt::setField(g, "half", Value(9.0)); },
         [&] { return rt::getField(g, "half"); }, Value(2.0)},
        {"MAX", [&] { rt::setStatic(cls, "MAX", Value(3)); },
         [&] { return rt::getStatic(cls, "MAX"); }, Value(10)},
        {"made", [&] { rt::setStatic(cls, "made", Value(3)); },
         [&] { return rt::getStatic(cls, "made"); }, Value(20)},
    };
    for (const auto& c : cases) {
        rt::TraceCapture trace;
        c.write();
        ASSERT_EQ(trace.lines().size(), 1u) << c.name;
        // The trace must hold the member's name in double quotes and the text read-only.
        EXPECT_TRUE(trace.contains(std::string(1, '"').append(c.name).append(1, '"')))
            << trace.lines()[0].message;
        EXPECT_TRUE(trace.contains("read-only")) << trace.lines()[0].message;
        EXPECT_TRUE(rt::dynEquals(c.read(), c.unchanged)) << c.name;
    }
    // Neither the instance nor the static behind made changed.
    EXPECT_EQ(g._level, 4);
    EXPECT_EQ(demo::Gauge::made, 2);
}
